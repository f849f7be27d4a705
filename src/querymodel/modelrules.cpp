#include "modelrules.h"

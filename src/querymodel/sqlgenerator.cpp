#include "sqlgenerator.h"

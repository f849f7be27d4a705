/* Prints the records of a Paradox table as pxlib reads them, one line per record: text, BCD
 * and bytes as hexadecimal, numbers in decimal, NULL as "NULL", blob fields as "BLOB" (the
 * packaged pxlib cannot open .MB files at all). */
#include <paradox.h>
#include <stdio.h>
#include <string.h>

static void hex(const char *p, int n)
{
    for (int i = 0; i < n; ++i)
        printf("%02x", (unsigned char)p[i]);
}

static void toStderr(pxdoc_t *doc, int type, const char *msg, void *data)
{
    (void)doc;
    (void)type;
    (void)data;
    fprintf(stderr, "pxlib: %s\n", msg);
}

static int holdsText(int type)
{
    return type == pxfAlpha || type == pxfBCD || type == pxfBytes || type == pxfMemoBLOb
        || type == pxfBLOb || type == pxfFmtMemoBLOb || type == pxfOLE || type == pxfGraphic;
}

/* The record as PX_retrieve_record allocated it, so a leak check of the tests stays quiet. */
static void freeRecord(pxdoc_t *doc, pxval_t **values, int fields)
{
    for (int i = 0; i < fields; ++i) {
        if (!values[i])
            continue;
        if (!values[i]->isnull && holdsText(values[i]->type) && values[i]->value.str.val)
            doc->free(doc, values[i]->value.str.val);
        doc->free(doc, values[i]);
    }
    doc->free(doc, values);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: pxdump TABLE.DB\n");
        return 2;
    }
    PX_boot();
    pxdoc_t *doc = PX_new2(toStderr, NULL, NULL, NULL);
    if (!doc || PX_open_file(doc, argv[1]) < 0)
        return 1;
    const int fields = PX_get_num_fields(doc);
    const int records = PX_get_num_records(doc);
    pxfield_t *defs = PX_get_fields(doc);
    for (int i = 0; i < fields; ++i)
        printf("%s%s:%d:%d", i ? "|" : "", defs[i].px_fname, defs[i].px_ftype, defs[i].px_flen);
    printf("\n");
    for (int r = 0; r < records; ++r) {
        pxval_t **values = PX_retrieve_record(doc, r);
        if (!values)
            return 1;
        for (int i = 0; i < fields; ++i) {
            pxval_t *v = values[i];
            if (i)
                printf("|");
            const int type = defs[i].px_ftype;
            if (type == pxfMemoBLOb || type == pxfBLOb || type == pxfFmtMemoBLOb || type == pxfOLE
                || type == pxfGraphic) {
                printf("BLOB");
                continue;
            }
            if (v->isnull) {
                printf("NULL");
                continue;
            }
            switch (defs[i].px_ftype) {
            case pxfAlpha:
            case pxfBCD:
            case pxfBytes:
                hex(v->value.str.val, v->value.str.len);
                break;
            case pxfNumber:
            case pxfCurrency:
            case pxfTimestamp:
                printf("%.17g", v->value.dval);
                break;
            default:
                printf("%ld", v->value.lval);
            }
        }
        printf("\n");
        freeRecord(doc, values, fields);
    }
    PX_close(doc);
    PX_delete(doc);
    PX_shutdown();
    return 0;
}

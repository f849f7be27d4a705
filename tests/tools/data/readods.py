#!/usr/bin/python3
# Every cell of the first sheet of an .ods file as [type, text], a row a list, in JSON; types
# are ODF's value types ("string", "float", ...), an empty cell is [null, ""].
import json, sys, zipfile
import xml.etree.ElementTree as ET
T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'
O = '{urn:oasis:names:tc:opendocument:xmlns:office:1.0}'
X = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))
sheet = root.find('.//' + T + 'table')
rows = []
for row in sheet.iter(T + 'table-row'):
    cells = []
    for cell in row:
        if cell.tag not in (T + 'table-cell', T + 'covered-table-cell'):
            continue
        text = '\n'.join(''.join(p.itertext()) for p in cell.findall(X + 'p'))
        n = int(cell.get(T + 'number-columns-repeated', '1'))
        cells += [[cell.get(O + 'value-type'), text]] * min(n, 64)
    while cells and cells[-1][0] is None:
        cells.pop()
    if cells:
        rows += [cells] * min(int(row.get(T + 'number-rows-repeated', '1')), 64)
print(json.dumps({'name': sheet.get(T + 'name'), 'rows': rows}))

#!/usr/bin/python3
"""The peer: the same list with ReportLab's canvas, the fast way its users write such lists.

Five drawString calls a row, a header line and a sum line a customer, a page header and a
page number on every page, a grand total; A4 with 10 mm margins, Helvetica 8 points.
usage: reportlab_list.py ROWS.csv OUT.pdf [--no-compression]
"""
import csv
import sys

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas


def main():
    rows_path, out_path = sys.argv[1], sys.argv[2]
    compress = "--no-compression" not in sys.argv
    c = canvas.Canvas(out_path, pagesize=A4, pageCompression=1 if compress else 0)
    width, height = A4
    top, bottom, left = height - 10 * mm, 10 * mm + 24, 10 * mm
    line = 10.5
    page = [1]
    y = [top]

    def new_page():
        c.setFont("Helvetica", 8)
        c.drawString(left + 225, 10 * mm + 8, "Page %d" % page[0])
        c.showPage()
        page[0] += 1
        start_page()

    def start_page():
        c.setFont("Helvetica", 8)
        c.drawString(left + 3, top - 12, "Orders by customer")
        c.setFont("Helvetica-Bold", 8)
        for x, title in ((left, "OrderNo"), (left + 70, "CustNo"), (left + 140, "SaleDate"),
                         (left + 260, "ItemsTotal"), (left + 330, "AmountPaid")):
            c.drawString(x, top - 30, title)
        c.setFont("Helvetica", 8)
        y[0] = top - 42

    def need(h):
        if y[0] - h < bottom:
            new_page()

    start_page()
    customer, group_sum, total = None, 0.0, 0.0
    with open(rows_path, newline="") as f:
        reader = csv.reader(f)
        next(reader)
        for order, cust, sale, items, paid in reader:
            if cust != customer:
                if customer is not None:
                    need(line)
                    c.drawString(left + 3, y[0], "Customer total")
                    c.drawRightString(left + 315, y[0], "{:,.2f}".format(group_sum))
                    y[0] -= line + 6
                need(2 * line)
                c.drawString(left + 3, y[0], cust)
                y[0] -= line + 4
                customer, group_sum = cust, 0.0
            need(line)
            amount = float(paid or 0)
            group_sum += amount
            total += amount
            c.drawRightString(left + 45, y[0], order)
            c.drawRightString(left + 110, y[0], cust)
            c.drawString(left + 140, y[0], sale)
            c.drawRightString(left + 300, y[0], items)
            c.drawRightString(left + 370, y[0], paid)
            y[0] -= line
    need(2 * line)
    c.drawString(left + 3, y[0], "Customer total")
    c.drawRightString(left + 315, y[0], "{:,.2f}".format(group_sum))
    y[0] -= line + 6
    c.drawString(left + 3, y[0], "Grand total")
    c.drawRightString(left + 315, y[0], "{:,.2f}".format(total))
    c.drawString(left + 225, 10 * mm + 8, "Page %d" % page[0])
    c.showPage()
    c.save()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes a pickled benchmark document model (the anchors' docmodel.py) as XML, which
model_udf turns into a UDF file, so that our converter, the Python flowable engine and
LibreOffice all see the same content. Development-time only.

    model_xml.py MODEL.pkl OUT.xml
"""
import base64
import pickle
import sys
from xml.sax.saxutils import quoteattr, escape


def num(v):
    return repr(float(v))


def blocks(out, bs):
    for b in bs:
        t = b.get("t")
        if t == "p":
            out.append("<p align=%s left=%s right=%s first=%s above=%s below=%s ls=%s>" % (
                quoteattr(str(b.get("align", 0))), quoteattr(num(b.get("left", 0))),
                quoteattr(num(b.get("right", 0))), quoteattr(num(b.get("first", 0))),
                quoteattr(num(b.get("space_above", 0))), quoteattr(num(b.get("space_below", 0))),
                quoteattr(num(b.get("line_spacing", 0)))))
            for s in b["segs"]:
                out.append("<s b=%s i=%s u=%s size=%s>%s</s>" % (
                    quoteattr(str(int(bool(s.get("bold"))))), quoteattr(str(int(bool(s.get("italic"))))),
                    quoteattr(str(int(bool(s.get("under"))))), quoteattr(num(s.get("size", 12))),
                    escape(s["text"])))
            out.append("</p>")
        elif t == "table":
            out.append("<table spans=%s columns=%s borderless=%s>" % (
                quoteattr(" ".join(num(x) for x in b.get("spans", []))),
                quoteattr(str(b.get("declared_columns", 0))), quoteattr(str(int(bool(b.get("borderless")))))))
            for r in b["rows"]:
                out.append("<row spans=%s>" % quoteattr(" ".join(num(x) for x in r.get("spans", []))))
                for c in r["cells"]:
                    out.append("<cell>")
                    blocks(out, c)
                    out.append("</cell>")
                out.append("</row>")
            out.append("</table>")
        elif t == "img":
            out.append("<img>%s</img>" % base64.b64encode(b["data"]).decode())
        elif t == "pagebreak":
            out.append("<pagebreak/>")


def main():
    with open(sys.argv[1], "rb") as f:
        m = pickle.load(f)
    mar = m["margins"]
    out = ['<doc orientation="%d" left=%s right=%s top=%s bottom=%s>' % (
        m.get("orientation", 1), quoteattr(num(mar["left"])), quoteattr(num(mar["right"])),
        quoteattr(num(mar["top"])), quoteattr(num(mar["bottom"])))]
    for kind in ("headers", "footers"):
        for band in m.get(kind, []):
            out.append("<band kind=%s>" % quoteattr(kind))
            for k, v in band.get("attrs", {}).items():
                out.append("<attr k=%s v=%s/>" % (quoteattr(k), quoteattr(v)))
            blocks(out, band["blocks"])
            out.append("</band>")
    out.append("<body>")
    blocks(out, m["blocks"])
    out.append("</body></doc>")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()

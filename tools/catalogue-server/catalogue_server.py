#!/usr/bin/env python3
"""A local catalogue server for the book's shelf of other books.

Serves, on 127.0.0.1 only, the two endpoints the book asks:
  GET /dlc/index.php?device=android   the catalogue: <root>/index.json
  GET /dlc/res/<name>                 a cover: <root>/res/<name> (files directly in res/ only)
index.json is read afresh for every request, so a test may change it between
two refreshes. The server picks a free port unless --port names one, and
reports its address on stdout ("catalogue server: http://127.0.0.1:PORT") and
in --port-file. With --request-log every request path is appended there, one
line each, as the client sent it.

--fault makes it misbehave the way tests need:
  down           nothing listens on the reported port
  404, 500       every request answers with that status
  stall          every request is accepted and never answered
  trailing-text  the catalogue followed by text (no "]" in it)
  no-bracket     the catalogue with every "]" taken out
  not-json       an error page that is not JSON (with a "]" in it)
  deep           JSON nested 100,000 levels deep
  huge           a valid catalogue padded to --huge-bytes (default 16 MiB + 1)
  traversal      entries whose cover names climb or leave the folder
  reserved       entries whose cover names are the book's own files or unsafe in a URL
  own-package    the catalogue with an entry of the book's own package
  null-links     entries with null and absent links and packages
In the four catalogue modes every cover request is answered with a small PNG,
whatever its name, so a cover the book should not ask for would be written.
Stops on SIGTERM or SIGINT, and when the process that started it ends.
"""
import argparse
import json
import os
import signal
import socket
import struct
import sys
import threading
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

OWN_PACKAGE = "com.kavro.vesutarvok"
CATALOGUE_PATH = "/dlc/index.php"
COVER_PREFIX = "/dlc/res/"
MIB = 1024 * 1024


def small_png(width=8, height=6, rgba=(232, 93, 74, 255)):
    """A plain picture in PNG form, made without any imaging library."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgba) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * height)) +
            chunk(b"IEND", b""))


def entry(number, cover, link="http://books.example/%d", package="com.example.book%d", title=None):
    made = {"ID": str(number), "TITLE": title or "Book %d" % number, "IMG_URL": cover}
    if link is not None:
        made["LINK_URL"] = link % number if "%d" in link else link
    if package is not None:
        made["PACKAGE_NAME"] = package % number if "%d" in package else package
    return made


TRAVERSAL_NAMES = ["../outside.png", "../../tmp/outside.png", "sub/inner.png", "/etc/outside.png",
                   "..\\outside.png", "..", ".", ""]
RESERVED_NAMES = ["dlc.txt", "profile_pic.png", "settings.json", "settings.json.tmp", "dlc.txt.tmp",
                  "profile_pic.partial.png", "settings.json.damaged-1", "DLC.TXT", "a?b.png", "a#b.png",
                  "a%2e.png", "a b.png", "a\tb.png", "a\u0001b.png", "profile_pic.png.tmp", "PWN_nul\u0000.png"]


class Catalogue:
    def __init__(self, root, fault, huge_bytes):
        self.root = root
        self.fault = fault
        self.huge_bytes = huge_bytes
        self.cover = small_png()

    def index(self):
        path = os.path.join(self.root, "index.json") if self.root else None
        if path and os.path.isfile(path):
            with open(path, "rb") as f:
                return f.read()
        return b"[]"

    def catalogue_body(self):
        fault = self.fault
        if fault == "trailing-text":
            return self.index() + b"\n<!-- catalogue generated in 0.02 s -->\n"
        if fault == "no-bracket":
            return self.index().replace(b"]", b"")
        if fault == "not-json":
            return b"<html><body>Fatal error: Array to string conversion [line 12]</body></html>"
        if fault == "deep":
            return b"[" * 100000 + b"]" * 100000
        if fault == "huge":
            text = self.index()
            return b" " * max(0, self.huge_bytes - len(text)) + text
        if fault == "traversal":
            names = TRAVERSAL_NAMES + ["fine.png"]
            return json.dumps([entry(i + 1, name) for i, name in enumerate(names)]).encode()
        if fault == "reserved":
            names = RESERVED_NAMES + ["fine.png"]
            return json.dumps([entry(i + 1, name) for i, name in enumerate(names)]).encode()
        if fault == "own-package":
            books = json.loads(self.index().decode("utf-8"))
            books.insert(min(1, len(books)), entry(99, "tarvok.png", package=OWN_PACKAGE, title="Tarvok"))
            return json.dumps(books).encode()
        if fault == "null-links":
            return json.dumps([
                {"ID": "1", "TITLE": "No link", "IMG_URL": "nolink.png", "LINK_URL": None, "PACKAGE_NAME": None},
                {"ID": "2", "TITLE": "Nothing", "IMG_URL": "nothing.png"},
                {"ID": "3", "TITLE": "Web only", "IMG_URL": "web.png", "LINK_URL": "http://books.example/3",
                 "PACKAGE_NAME": None},
            ]).encode()
        return self.index()

    def cover_body(self, raw_name):
        if self.fault in ("traversal", "reserved", "own-package", "null-links"):
            return self.cover
        name = urllib.parse.unquote(raw_name)
        folder = os.path.realpath(os.path.join(self.root or ".", "res"))
        path = os.path.realpath(os.path.join(folder, name))
        if os.path.dirname(path) != folder or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()


def make_handler(catalogue, request_log, stop_event):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *args):  # keep stderr quiet; the request log says enough
            pass

        def do_GET(self):
            if request_log:
                with open(request_log, "a", encoding="utf-8", errors="backslashreplace") as f:
                    f.write(self.path + "\n")
            fault = catalogue.fault
            if fault == "stall":
                stop_event.wait()
                return
            if fault in ("404", "500"):
                return self.answer(int(fault), b"status " + fault.encode(), "text/plain")
            path, _, query = self.path.partition("?")
            if path == CATALOGUE_PATH and urllib.parse.parse_qs(query).get("device") == ["android"]:
                return self.answer(200, catalogue.catalogue_body(), "application/json")
            if path.startswith(COVER_PREFIX):
                body = catalogue.cover_body(self.path[len(COVER_PREFIX):])
                if body is not None:
                    return self.answer(200, body, "image/png")
            self.answer(404, b"not found", "text/plain")

        def answer(self, status, body, kind):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True

    return Handler


def report(url, port_file):
    print("catalogue server: " + url, flush=True)
    if port_file:
        partial = port_file + ".partial"
        with open(partial, "w") as f:
            f.write(url + "\n")
        os.replace(partial, port_file)


def watch_parent(stop_event):
    """Stops the server when whoever started it is gone (a test that crashed)."""
    parent = os.getppid()
    while not stop_event.wait(0.5):
        if os.getppid() != parent:
            stop_event.set()


def main():
    parser = argparse.ArgumentParser(description="Local catalogue server for the book's shelf.")
    parser.add_argument("--root", help="folder with index.json and res/ (default: an empty catalogue)")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (default: a free one)")
    parser.add_argument("--port-file", help="write the server's address to this file once it listens")
    parser.add_argument("--request-log", help="append each request path to this file")
    parser.add_argument("--fault", default="none",
                        choices=["none", "down", "404", "500", "stall", "trailing-text", "no-bracket", "not-json",
                                 "deep", "huge", "traversal", "reserved", "own-package", "null-links"])
    parser.add_argument("--huge-bytes", type=int, default=16 * MIB + 1, help="body size of the huge mode")
    args = parser.parse_args()

    stop_event = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop_event.set())
    signal.signal(signal.SIGINT, lambda *_: stop_event.set())
    threading.Thread(target=watch_parent, args=(stop_event,), daemon=True).start()

    if args.fault == "down":
        probe = socket.socket()
        probe.bind(("127.0.0.1", args.port))
        port = probe.getsockname()[1]
        probe.close()
        report("http://127.0.0.1:%d" % port, args.port_file)
        stop_event.wait()
        return 0

    catalogue = Catalogue(args.root, args.fault, args.huge_bytes)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(catalogue, args.request_log, stop_event))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    report("http://127.0.0.1:%d" % server.server_address[1], args.port_file)
    stop_event.wait()
    server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())

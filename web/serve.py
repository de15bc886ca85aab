#!/usr/bin/env python3
"""Serves the web build's site (build/web) on this machine, for scripts/run --web and the browser tests.

  serve.py --root build/web [--port N] [--port-file FILE] [--request-log FILE]

Listens on 127.0.0.1 only, on a free port unless --port names one, and prints
its address ("web server: http://127.0.0.1:PORT/") and writes it to
--port-file. Files go out with their MIME types (WebAssembly's among them);
a browser that takes gzip gets the .gz copy make-site.py wrote beside a file.
Every answer carries the cross-origin isolation headers, and asks the browser
to check back before reusing a copy (the service worker keeps the offline one).
Only files under the root are served: a path that climbs out is refused. With
--request-log each request is appended there, one line each: its path, the
status and the body's bytes as sent. A request with If-Modified-Since for an
unchanged file is answered 304. Stops on
SIGTERM or SIGINT.
"""
import argparse
import email.utils
import os
import posixpath
import signal
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.php': 'application/json',  # the catalogue, as the book's catalogue server answers it
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.jpeg': 'image/jpeg',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
}

ISOLATION = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'X-Content-Type-Options': 'nosniff',
}


def make_handler(root, request_log):
    class Handler(BaseHTTPRequestHandler):
        server_version = 'vesutarvok-web'

        def log_message(self, format, *args):
            pass

        def resolve(self):
            path = urllib.parse.urlsplit(self.path).path
            path = posixpath.normpath(urllib.parse.unquote(path))
            parts = [p for p in path.split('/') if p and p != '.']
            if '..' in parts:
                return None
            full = os.path.join(root, *parts)
            if os.path.isdir(full):
                full = os.path.join(full, 'index.html')
            real = os.path.realpath(full)
            if not (real == root or real.startswith(root + os.sep)) or not os.path.isfile(real):
                return None
            return real

        def is_unchanged(self, stat):
            since = self.headers.get('If-Modified-Since')
            if not since:
                return False
            try:
                return int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError, IndexError, OverflowError):
                return False

        # One line a request in --request-log: path, status, body bytes sent (compressed when gzip went out).
        def note(self, status, size):
            if request_log:
                with open(request_log, 'a') as log:
                    log.write('%s %d %d\n' % (self.path, status, size))

        def do_HEAD(self):
            self.answer(send_body=False)

        def do_GET(self):
            self.answer(send_body=True)

        def answer(self, send_body):
            path = self.resolve()
            if path is None:
                self.send_error(404)
                self.note(404, 0)
                return
            kind = TYPES.get(os.path.splitext(path)[1].lower(), 'application/octet-stream')
            sent = path
            gzipped = 'gzip' in self.headers.get('Accept-Encoding', '') and os.path.isfile(path + '.gz')
            if gzipped:
                sent = path + '.gz'
            stat = os.stat(sent)
            if self.is_unchanged(stat):
                self.send_response(304)
                self.send_header('Cache-Control', 'no-cache')
                self.send_header('Vary', 'Accept-Encoding')
                self.end_headers()
                self.note(304, 0)
                return
            self.send_response(200)
            self.send_header('Content-Type', kind)
            self.send_header('Content-Length', str(stat.st_size))
            self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
            self.send_header('Cache-Control', 'no-cache')
            if gzipped:
                self.send_header('Content-Encoding', 'gzip')
            self.send_header('Vary', 'Accept-Encoding')
            for name, value in ISOLATION.items():
                self.send_header(name, value)
            self.end_headers()
            self.note(200, stat.st_size if send_body else 0)
            if send_body:
                with open(sent, 'rb') as f:
                    while True:
                        chunk = f.read(1 << 20)
                        if not chunk:
                            break
                        try:
                            self.wfile.write(chunk)
                        except (BrokenPipeError, ConnectionResetError):
                            return

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', required=True)
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--port-file')
    parser.add_argument('--request-log')
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    if not os.path.isfile(os.path.join(root, 'index.html')):
        sys.exit('web server: no index.html in %s (scripts/build web makes it)' % root)
    server = ThreadingHTTPServer(('127.0.0.1', args.port), make_handler(root, args.request_log))
    server.daemon_threads = True
    server.block_on_close = False  # a stop does not wait for a browser still reading a file
    address = 'http://127.0.0.1:%d/' % server.server_address[1]

    def stop(signum, frame):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, stop)
    print('web server: %s' % address, flush=True)
    if args.port_file:
        with open(args.port_file + '.tmp', 'w') as f:
            f.write(address)
        os.replace(args.port_file + '.tmp', args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    # Threads still sending to a browser end with the process, at once.
    sys.stdout.flush()
    os._exit(0)


if __name__ == '__main__':
    main()

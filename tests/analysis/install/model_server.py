#!/usr/bin/env python3
"""An HTTPS file server on 127.0.0.1 for the model download tests.

Serves the files below --root. Paths under a few prefixes misbehave on purpose:
  /gone/...           410 Gone
  /http-redirect/X    302 to http://127.0.0.1:<port>/X
  /oversized/X        the file X followed by 4 MiB more bytes
  /stall-once/X       the first request sends half of X and then hangs; later ones serve X
Every request's path is appended to --log, one a line. Prints the port, then serves.
"""
import argparse
import http.server
import os
import ssl
import sys
import threading
import time

stalled = set()
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_bytes(self, data, length=None):
        self.send_response(200)
        self.send_header("Content-Length", str(len(data) if length is None else length))
        self.end_headers()
        self.wfile.write(data)

    def read(self, relative):
        path = os.path.realpath(os.path.join(self.server.root, relative))
        if not path.startswith(self.server.root + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def do_GET(self):
        with lock:
            with open(self.server.log, "a") as log:
                log.write(self.path + "\n")
        path = self.path.lstrip("/")
        if path.startswith("gone/"):
            self.send_response(410)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path.startswith("http-redirect/"):
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/%s" % (self.server.server_port, path.split("/", 1)[1]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path.startswith("oversized/"):
            data = self.read(path.split("/", 1)[1])
            if data is None:
                return self.missing()
            self.send_bytes(data + b"x" * (4 << 20))
            return
        if path.startswith("stall-once/"):
            relative = path.split("/", 1)[1]
            data = self.read(relative)
            if data is None:
                return self.missing()
            with lock:
                first = relative not in stalled
                stalled.add(relative)
            if first:
                self.send_response(200)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                time.sleep(120)
                return
            self.send_bytes(data)
            return
        data = self.read(path)
        if data is None:
            return self.missing()
        self.send_bytes(data)

    def missing(self):
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.handle_error = lambda request, address: None  # clients that hang up on purpose
    server.root = os.path.realpath(args.root)
    server.log = args.log
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

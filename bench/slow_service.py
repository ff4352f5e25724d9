#!/usr/bin/env python3
"""slow_service.py DELAY_MS: a dictionary service on 127.0.0.1 that answers
every request after DELAY_MS milliseconds with an empty result list, or
never when DELAY_MS is negative. Prints its port, then serves until it is
stopped. For benchmarks of requests to a slow or dead service."""
import http.server
import socketserver
import sys
import time

delay = int(sys.argv[1])


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if delay < 0:
            time.sleep(3600)
            return
        time.sleep(delay / 1000)
        body = b'<results xml:space="preserve"></results>'
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


with Server(("127.0.0.1", 0), Handler) as server:
    print(server.server_address[1], flush=True)
    server.serve_forever()

# An HTTPS server for the transfer tests serving a folder, on 127.0.0.1 and a
# free port, which it prints as its first line. Arguments: folder,
# certificate file, key file, and optionally an address: a request below
# "/moved/" is then redirected (302) to that address followed by the rest of
# its path ("self" redirects to this server's "/pub/").
import functools
import http.server
import ssl
import sys

folder, certificate, key = sys.argv[1:4]
target = sys.argv[4] if len(sys.argv) > 4 else None


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if target and self.path.startswith("/moved/"):
            rest = self.path[len("/moved/"):]
            base = ("https://127.0.0.1:%d/pub/" % self.server.server_address[1]
                    if target == "self" else target)
            self.send_response(302)
            self.send_header("Location", base + rest)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()


handler = functools.partial(Handler, directory=folder)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()

# An HTTPS server for the transfer tests serving a folder, on 127.0.0.1 and a
# free port, which it prints as its first line. Arguments: folder,
# certificate file, key file.
import functools
import http.server
import ssl
import sys

folder, certificate, key = sys.argv[1:4]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()

"""The SMTP server of the e-mail tests: aiosmtpd on 127.0.0.1 with STARTTLS
required, a login checked against the given user and password (only over
TLS), and the mails written into a maildir below the folder.

Arguments: folder, certificate, key, user, password; with the folder alone,
a plain relay without TLS or login, as a workshop's own relay is. Prints
the port on its first line once it listens and runs until its standard
input closes."""

import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    if len(sys.argv) == 2:
        port = free_port()
        controller = Controller(Mailbox(os.path.join(sys.argv[1], "mail")),
                                hostname="127.0.0.1", port=port)
        controller.start()
        print(port, flush=True)
        sys.stdin.read()
        controller.stop()
        return
    folder, cert, key, user, password = sys.argv[1:6]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)

    def authenticator(server, session, envelope, mechanism, data):
        ok = (isinstance(data, LoginPassword)
              and data.login.decode() == user
              and data.password.decode() == password)
        if ok:
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False,
                          message="535 5.7.8 Authentication credentials invalid")

    port = free_port()
    controller = Controller(
        Mailbox(os.path.join(folder, "mail")),
        hostname="127.0.0.1",
        port=port,
        tls_context=context,
        require_starttls=True,
        authenticator=authenticator,
        auth_require_tls=True,
    )
    controller.start()
    print(port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()

#pragma once

// How a drawing view reaches the local document server, which serves files
// to hosted viewers over loopback HTTP. The documents side registers its
// server at start-up; until then there is none, and a view that needs the
// server for a protected drawing fails with a plain message.

#include <QString>

class IDokuServerAccess
{
public:
    virtual ~IDokuServerAccess() = default;

    // Allows the server to serve this file, deciphered with the password as
    // key text. A file the server was not told of is never served.
    virtual void RegisterServedFile(const QString &path, const QString &password) = 0;
    // Withdraws the file (the view deletes it next).
    virtual void UnregisterServedFile(const QString &path) = 0;
    // The address under which the embedded browser fetches the file: "http:"
    // and "https:" addresses unchanged, a path as an address on the loopback
    // host with the server's port. Starts the server on first use.
    virtual QString GetDokuServerUrl(const QString &path, const QString &password, bool flag) = 0;
};

// The registered server, or none. The registering side keeps ownership and
// clears the registration before it goes.
void SetDokuServerAccess(IDokuServerAccess *access);
IDokuServerAccess *GetDokuServerAccess();

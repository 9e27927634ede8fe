/*
 * Adapts the local document server to the interface the drawing views use, so that they can
 * register a file, get its address and withdraw it again.
 */
#include "documents/widgets/zub_doku_server_registration.h"

#include "documents/zub_doku_http_server.h"

#include "viewers/widgets/zub_doku_server_access.h"

namespace
{

class TDokuServerAccess : public IDokuServerAccess
{
public:
    void RegisterServedFile(const QString &path, const QString &password) override
    {
        // the server runs before it is told of the file
        GetDokuServer(password, 0).Files().AddFile(path, password, true);
    }
    void UnregisterServedFile(const QString &path) override
    {
        // Uses only a server that is already running; without one there is no registration to
        // remove.
        if (TFormZubDokuHttpServer *server = RunningDokuServer())
            server->Files().RemoveFile(path);
    }
    QString GetDokuServerUrl(const QString &path, const QString &password, bool flag) override
    {
        // Web addresses go back unchanged and never reach the server.
        if (path.startsWith(QStringLiteral("http:"), Qt::CaseInsensitive)
            || path.startsWith(QStringLiteral("https:"), Qt::CaseInsensitive))
            return path;
        return GetDokuServer(password, flag ? 1 : 0).UrlFor(path);
    }
};

} // namespace

void RegisterDokuServerAccess()
{
    // Static, because only its address is handed over and the object has to outlive this call.
    static TDokuServerAccess access;
    SetDokuServerAccess(&access);
}

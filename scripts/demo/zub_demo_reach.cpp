#include "zub_demo_reach.h"

#include "config/zub_config_batch.h"
#include "config/zub_config_xml_fast.h"

using namespace Qt::StringLiterals;

QString ZubDemo::MailServer()
{
    return u"127.0.0.1:2525"_s;
}

void WriteDemoReach(const QString &projectFile)
{
    // the user's keys are written into the project file itself, not through
    // a configuration object that would keep them in its user's own file
    TZubConfigXMLFast config;
    config.OpenFile(projectFile);
    zubconfig::InBatch(config, [&] {
        // the order window's e-mail: over SMTP to the relay on this machine,
        // without a login, the order as XML file; the settings are the
        // user's (copied into the user's own settings at the first start),
        // and "E-Mail-Optionen..." offers the desktop's mail client instead
        const QString email = u"USER\\Email\\"_s;
        config.WriteString(email + u"System"_s, u"SMTP"_s);
        config.WriteString(email + u"Server"_s, ZubDemo::MailServer());
        config.WriteBool(email + u"SSLActive"_s, false);
        config.WriteString(email + u"PopAfterSmtp"_s, u"NO"_s);
        config.WriteInteger(email + u"Attach"_s, 1);
        config.WriteString(email + u"Setup"_s, u"YES"_s);
    });
}

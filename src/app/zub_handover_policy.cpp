/*
 * Goes through a handed-over command line and drops each price file parameter that is not
 * expressly agreed to, logging the refusal. The other parameters pass unchanged and in order.
 */
#include "app/zub_handover_policy.h"

#include "app/app_logging.h"

#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

const QString kPriceFileSwitch = u"PRICEFILE:"_s;

// The file a "-PRICEFILE:" or "/PRICEFILE:" parameter names, or nothing.
bool PriceFileOf(const QString &parameter, QString &file)
{
    if (parameter.size() <= 1 || (parameter.at(0) != u'-' && parameter.at(0) != u'/'))
        return false;
    if (!QStringView(parameter).mid(1).startsWith(kPriceFileSwitch, Qt::CaseInsensitive))
        return false;
    // The leading sign and the ten characters of the switch are cut: "-pricefile:/tmp/a.csv" gives
    // "/tmp/a.csv".
    file = parameter.mid(1 + kPriceFileSwitch.size());
    return true;
}

} // namespace

QString HandedOverPriceFileQuestion(const QString &priceFile)
{
    return WideFormat(TranslateW(u"!!Ein anderer Programmaufruf möchte die Preisdatei %s "
                                 u"importieren. Soll die Preisdatei importiert werden?"_s),
        { priceFile });
}

QStringList FilterHandedOverCommandLine(
    const QStringList &parameters, bool canAsk, const TZubPriceFileQuestion &ask)
{
    QStringList accepted;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QString &parameter = parameters.at(i);
        QString file;
        // Index 0 is the program path, which may itself begin with "/" and is never tested.
        if (i > 0 && PriceFileOf(parameter, file)) {
            // The order matters: an empty std::function must not be called, and no question
            // appears when canAsk is false.
            if (!canAsk || !ask || !ask(file)) {
                qCWarning(lcApp).noquote()
                    << "refused the price file handed over by another process:" << file;
                continue;
            }
        }
        accepted += parameter;
    }
    return accepted;
}

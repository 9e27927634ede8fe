#pragma once

// What the running viewer accepts of a command line that a second start
// handed over. The channel already refuses other users; on top, a price file
// named by another process ("PRICEFILE:") is never imported without the
// user's consent: the user is asked, and where nobody can be asked (daemon
// mode, non-interactive runs) it is refused.

#include <QString>
#include <QStringList>

#include <functional>

// Answers whether the price file may be imported.
using TZubPriceFileQuestion = std::function<bool(const QString &priceFile)>;

// The question the user sees (translated).
QString HandedOverPriceFileQuestion(const QString &priceFile);

// The parameters to act on: every "PRICEFILE:" parameter whose import the
// question refuses is removed (all of them when canAsk is false). The
// program path (the first item) stays.
QStringList FilterHandedOverCommandLine(
    const QStringList &parameters, bool canAsk, const TZubPriceFileQuestion &ask);

#pragma once

// Readable GoogleTest output for Qt values, and small helpers every test uses.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toUtf8().toStdString() << '"';
}

inline void PrintTo(const QByteArray &value, std::ostream *os)
{
    *os << "QByteArray(" << value.size() << ": " << value.toHex(' ').toStdString() << ')';
}

inline void PrintTo(const QStringList &value, std::ostream *os)
{
    *os << '[';
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(value.at(i), os);
    }
    *os << ']';
}

inline void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << "QVariant(" << value.typeName() << ", " << value.toString().toUtf8().toStdString()
        << ')';
}
QT_END_NAMESPACE

namespace zubtest {

// A path the build named for this test (zub_test_path in cmake/ZubHelpers.cmake);
// empty when it named none.
const char *Path(const char *name);

// The folder tests/<folder>/data of the test being built.
inline QString DataDir()
{
#ifdef ZUB_TEST_DATA_DIR
    return QString::fromUtf8(ZUB_TEST_DATA_DIR);
#else
    return QString();
#endif
}

inline QString DataFile(const QString &name)
{
    return DataDir() + QLatin1Char('/') + name;
}

// The rows of a parameter table start with their name: GoogleTest prints the
// row by it, and RowName makes it the name of the test instance, so that
// ctest lists the rows as words.
struct NamedRow {
    const char *name;
};

template <class Row>
requires std::derived_from<Row, NamedRow>
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

inline constexpr auto RowName = [](const auto &info) { return std::string(info.param.name); };

// The private scratch folder of this test process (below the private HOME that
// the test main sets up); removed when the process ends.
QString ScratchDir();

} // namespace zubtest

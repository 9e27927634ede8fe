#pragma once

// A sequential device that hands out its data piece by piece, the way a pipe
// does: a read finds nothing until the reader waits for more
// (waitForReadyRead), which releases the next piece. After the last piece the
// wait answers false, as a pipe's does once the writer has closed it.

#include <QByteArray>
#include <QIODevice>
#include <QList>

namespace zubtest
{

class TDripDevice : public QIODevice
{
public:
    explicit TDripDevice(QList<QByteArray> pieces)
        : m_pieces(std::move(pieces))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return m_ready.size() + QIODevice::bytesAvailable();
    }
    bool waitForReadyRead(int) override
    {
        if (m_pieces.isEmpty())
            return false;
        m_ready += m_pieces.takeFirst();
        Q_EMIT readyRead();
        return true;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, m_ready.size());
        std::copy_n(m_ready.constData(), count, data);
        m_ready.remove(0, count);
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QList<QByteArray> m_pieces;
    QByteArray m_ready;
};

} // namespace zubtest

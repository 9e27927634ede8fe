#pragma once

// What a writer stores, as the text of a configuration file of its own: a
// settings form takes it of the state it loaded and of the state it would
// save, and writes nothing where the two are the same.

#include <QByteArray>

#include <functional>

class TZubConfig;

// The file the writer leaves in an empty configuration of its own (a
// temporary file, removed again); empty when no such file can be made.
QByteArray StoredByWriter(const std::function<void(TZubConfig &scratch)> &write);

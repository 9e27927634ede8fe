#pragma once

// The installation file that gives the key material of encrypted
// configuration values and section signatures (zub_config_crypt.h).
//
// An installation that must read the configuration of another system puts
// that system's key material into a file named "zub-config-keys.ini", either
// beside the program or in the system configuration folder (the machine
// scope of the key store, usually /etc/xdg/Vandrel). The first of the two
// that exists is read at start-up; lines read
//
//     # a comment
//     [ConfigKeys]
//     KeyText = <166 hexadecimal digits: the 83 bytes of the key text>
//     SignaturePrefix = <48 hexadecimal digits: 24 bytes>
//     BlowfishKey = <32 hexadecimal digits: 16 bytes>
//     BlowfishVector = <16 hexadecimal digits: 8 bytes>
//     SignatureKey = <32 hexadecimal digits: 16 bytes>
//     UpdateKey = <64 hexadecimal digits: the vendor's 32-byte Ed25519 public key
//                  that update lists, packages and the program updater are signed with>
//
// A value that is left out keeps its built-in default. The file is refused
// (and the defaults stay) when another user may change it: it must belong to
// the administrator or to the user who runs the program, and neither the file
// nor its folder may be writable by the group or by others. No key is ever
// logged.

#include "config/zub_config_crypt.h"

#include <QString>
#include <QStringList>

inline constexpr char16_t ConfigKeyFileName[] = u"zub-config-keys.ini";

// Where the file is looked for, in order: beside the program, then in the
// system configuration folder.
QStringList ConfigKeyFileCandidates();

// Empty when the file (and its folder) may be trusted, else why not.
QString UntrustedFileReason(const QString &path);

// Reads the file over the defaults in material. False (material unchanged)
// with the reason in error when the file cannot be read, a line is not
// understood, a value is not hexadecimal or a piece has the wrong length.
bool ReadConfigKeyFile(const QString &path, TZubConfigKeyMaterial &material, QString *error);

// The start-up step: the key material of the first candidate that exists,
// when it may be trusted and reads without fault; otherwise the built-in
// defaults, with a warning in the log. Returns the file taken (empty for
// the defaults).
QString LoadConfigKeyMaterial(const QStringList &candidates = ConfigKeyFileCandidates());

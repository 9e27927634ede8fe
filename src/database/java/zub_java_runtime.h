#pragma once

// The Java runtime the program runs on, found once at start-up, and the heap
// sizes of the Java child processes (full-text index worker, PDF encryption).
//
// Which installation: the Java home setting when the start-up passes one (the
// configuration value kJavaHomeSettingKey), else a private runtime "QKJava"
// beside or above the program folder, else the installed JDK (JAVA_HOME, the
// "java" on the search path, /usr/lib/jvm/default-java). Nothing else checks
// the runtime here; a missing one shows up when the VM or a child process is
// first needed.

#include <QString>
#include <QStringList>

// The four paths of one Java installation; all empty when none was found.
struct TJavaEnvProps {
    QString RootDir; // the installation's root folder
    QString BinDir; // its bin folder
    QString JavaExePath; // the java program for child processes
    QString JvmDllPath; // libjvm.so for the VM in the process
};

// The configuration value that names the Java installation: a JDK or JRE
// folder, or its libjvm.so itself. Empty means the default.
inline constexpr char16_t kJavaHomeSettingKey[] = u"Global\\JavaHome";

// The private runtime below the folder (or, when the folder has none, below
// its parent): "QKJava/<version>/bin/java" with
// "QKJava/<version>/lib/server/libjvm.so", the version folders tried in the
// order "Java6u14", "Java". All fields empty unless both files exist.
void LocateJavaRuntime(const QString &folder, TJavaEnvProps &props);

// The installation that a Java home setting names: a runtime folder with
// bin/java and lib/server/libjvm.so, or the path of a libjvm.so (the runtime
// then being the folder two levels up). All fields empty unless both files
// exist.
void LocateInstalledJavaRuntime(const QString &javaHomeOrLibrary, TJavaEnvProps &props);

// The installed JDK's folder that the Java home setting defaults to; empty
// when no Java is installed.
QString DefaultJavaHome();

// Finds the runtime (see the top of this file) and keeps its paths for the
// getters below. A setting that names no valid installation leaves every path
// empty (with a warning in the trace), so the failure shows where Java is
// first used instead of another runtime being taken silently. May be called
// again; the getters run it with the default on first use.
void InitJavaRuntimePaths(const QString &javaHomeSetting = QString());

QString GetJavaDir(); // root folder of the runtime in use
QString GetJavaBinDir(); // its bin folder
QString GetJavaExePath(); // its java program
QString GetJvmDllPath(); // its libjvm.so

// The folder of the system's Java libraries (/usr/share/java on Debian) and
// the H2 engine's jar there, as the build found them.
QString SystemJavaJarDir();
QString SystemH2JarPath();

// Initial heap in MB for a child process: a quarter of the physical memory in
// MB, at most 128.
int JavaInitialHeapMB();
int JavaInitialHeapMBFor(quint64 physicalMemoryBytes);

// Maximum heap in MB for a child process: 1024 at start, lowered by
// ReduceJavaMaxHeap.
int JavaMaxHeapMB();

// Lowers the maximum heap to 80 % (rounded, halves away from zero) when that
// stays above the initial heap, and answers true; else changes nothing and
// answers false. Callers whose child failed to start for lack of memory call
// it and start the child again while it answers true.
bool ReduceJavaMaxHeap();
// The same step on given values.
bool ReduceJavaMaxHeapStep(int &maxHeapMB, int initialHeapMB);

// The heap options for a java child process: "-Xms<initial>M", "-Xmx<max>M".
QStringList JavaChildHeapArguments();

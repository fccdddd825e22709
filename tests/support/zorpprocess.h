#pragma once
// Test fixture part: runs the built zorp offscreen as its own process, with a
// fresh settings folder (ZORP_CONFIG_HOME), runtime folder (XDG_RUNTIME_DIR,
// where the single-instance socket lies) and data folder, while this thread
// keeps serving its events (a socket of the test may be the one zorp talks
// to). Also: an environment variable set for a scope.

#include "tests/support/pumpuntil.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>

// The pattern of a fresh folder below the test's temporary folder.
inline QString testTempPattern(const char* name)
{
    const QByteArray base = qgetenv("ZORP_TEST_TMP");
    const QString parent = base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base);
    QDir().mkpath(parent);
    return parent + "/" + name + "-XXXXXX";
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name(name)
    {
        if (qEnvironmentVariableIsSet(name)) old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (old) qputenv(name, *old);
        else qunsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<QByteArray> old;
};

class ZorpProcess {
public:
    ZorpProcess() : runtime(testTempPattern("runtime")), config(testTempPattern("config")), work(testTempPattern("work"))
    {
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("ZORP_CONFIG_HOME", config.path());
        environment.insert("XDG_DATA_HOME", config.path() + "/data");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("ZORP_TASKDIALOG_ANSWERS");
    }

    // Starts zorp (or another copy of it) in the working folder (else the
    // work folder) and waits for its end; false when it did not end in time.
    bool run(const QStringList& arguments, const QString& program = QStringLiteral(ZORP_EXECUTABLE))
    {
        return start(arguments, program) && finish();
    }
    // Starts zorp and goes on; finish() waits for its end.
    bool start(const QStringList& arguments, const QString& program = QStringLiteral(ZORP_EXECUTABLE))
    {
        standardError.clear();
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder.isEmpty() ? work.path() : workingFolder);
        process.start(program, arguments);
        return process.waitForStarted();
    }
    bool finish()
    {
        const bool ended = pumpUntil([this] { return process.state() == QProcess::NotRunning; });
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        errorsSoFar();
        return ended;
    }
    // The standard error written up to now.
    const QString& errorsSoFar()
    {
        standardError += QString::fromUtf8(process.readAllStandardError());
        return standardError;
    }
    int exitCode() const { return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1; }

    QTemporaryDir runtime, config, work;
    QProcessEnvironment environment;
    QString workingFolder;
    QProcess process;
    QString standardError;
};

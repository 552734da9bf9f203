// SPDX-License-Identifier: MIT
// The simulators' port announcements: made and withdrawn, found by the
// window, and every announcement that could lead the window anywhere but a
// live pseudo-terminal of the user's own refused. Real directories, real
// symbolic links, a real pseudo-terminal.
#include "link/port_announcement_format.h"
#include "link/port_announcement_reader.h"
#include "link/port_announcement_writer.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

#include <QtTest>

#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Kelvaron::PortAnnouncement;
namespace fs = std::filesystem;

namespace {

// A pid that was a process a moment ago and is gone now.
pid_t deadPid()
{
    // The child leaves through _exit, so it neither runs the parent's exit handlers nor flushes
    // its copied output buffers.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The child has been reaped, so its pid does not even name a zombie, which a signal check
    // would still find. The kernel may reuse the number later, so callers should use it soon.
    return child;
}

// A process that lives as long as the object.
class LiveProcess {
public:
    // After the fork both processes continue in the constructor body. The child sees pid_ as 0 and
    // waits there, so it never returns into the test; the parent keeps the child's pid.
    LiveProcess() : pid_(::fork())
    {
        if (pid_ == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    // SIGKILL cannot be caught or ignored, so the wait that follows cannot hang on a child that
    // refuses to leave. The wait also keeps a zombie from remaining.
    ~LiveProcess()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // A copy would kill and reap the same pid twice, the second time when it might belong to
    // another process.
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

// Reads the entry itself without following links, so a link standing in for a directory cannot
// pass with its target's mode.
fs::perms modeOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

// A runtime directory with kelvaron/ports made as the simulator makes them.
class Runtime {
public:
    Runtime() { preparePortsDirectory(root()); }
    std::string root() const { return dir.path().string(); }
    fs::path ports() const { return portsDirectory(root()); }
    // The target may be missing or forbidden, since a symbolic link can be made to any text. The
    // refusal tests depend on that.
    void announce(const std::string& name, const std::string& target) const
    {
        fs::create_symlink(target, ports() / name);
    }
    // Joins name and device into one string per port, such as "simulator-4321 /dev/pts/3", and
    // keeps the reader's order. One comparison then covers names, targets and order.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> names;
        for (const AnnouncedPort& port : announcedPorts(root()))
            names.push_back(port.name + " " + port.device);
        return names;
    }

    // Its initializer runs before the constructor body, so root() already has a path when the
    // ports directory is prepared.
    Kelvaron::Test::TemporaryDirectory dir{"kelvaron-runtime"};
};

}  // namespace

// Tests the announcing and the listing side together, and the listing side alone against links
// made by hand. Names use pids of processes whose state the test controls or knows, so that a
// refusal can be traced to the one thing a case changes.
class PortAnnouncementTest : public QObject {
    Q_OBJECT
private slots:
    void announcedThenWithdrawn();
    void listedInPidOrder();
    void refusedAnnouncements_data();
    void refusedAnnouncements();
    void anotherUsersTerminalRefused();
    void refusedDirectories_data();
    void refusedDirectories();
    void staleOnesRemovedByTheNext();
    void runtimeDirectoryFallback();
};

void PortAnnouncementTest::announcedThenWithdrawn()
{
    // A bare directory instead of Runtime, so that Announcement has to create kelvaron and ports
    // itself.
    Kelvaron::Test::TemporaryDirectory runtime("kelvaron-runtime");
    const Kelvaron::Test::PseudoTerminal terminal;
    const std::string device = terminal.path().toStdString();
    const std::string name = "simulator-" + std::to_string(::getpid());
    const fs::path link = fs::path(portsDirectory(runtime.path().string())) / name;
    {
        // Lives only to the end of this block. Its destructor withdraws the link, which the checks
        // after the block confirm.
        const Announcement announcement(runtime.path().string(), device);
        QCOMPARE(announcement.error(), std::string());
        QCOMPARE(announcement.path(), link.string());
        QCOMPARE(fs::read_symlink(link).string(), device);
        QCOMPARE(modeOf(runtime.path() / "kelvaron"), fs::perms::owner_all);
        QCOMPARE(modeOf(link.parent_path()), fs::perms::owner_all);
        const std::vector<AnnouncedPort> ports = announcedPorts(runtime.path().string());
        QCOMPARE(ports.size(), 1u);
        QCOMPARE(ports[0].name, name);
        QCOMPARE(ports[0].device, device);
    }
    // The link itself is looked up, because a plain exists() would also call a leftover link with
    // a missing target absent.
    QVERIFY(!fs::exists(fs::symlink_status(link)));
    QVERIFY(announcedPorts(runtime.path().string()).empty());
}

void PortAnnouncementTest::listedInPidOrder()
{
    const Runtime runtime;
    const Kelvaron::Test::PseudoTerminal first, second;
    const pid_t parent = ::getppid(), self = ::getpid();
    // The larger pid is announced first, so a list in order of creation would fail.
    runtime.announce("simulator-" + std::to_string(std::max(parent, self)), second.path().toStdString());
    runtime.announce("simulator-" + std::to_string(std::min(parent, self)), first.path().toStdString());
    QCOMPARE(runtime.listed(),
             (std::vector<std::string>{
                 "simulator-" + std::to_string(std::min(parent, self)) + " " + first.path().toStdString(),
                 "simulator-" + std::to_string(std::max(parent, self)) + " " + second.path().toStdString()}));
}

// Each row makes one entry in the ports directory beside nothing else; none
// of them is listed.
void PortAnnouncementTest::refusedAnnouncements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");  // "TERMINAL": a live pseudo-terminal of ours
    QTest::addColumn<bool>("symbolicLink");
    const QString self = QString("simulator-%1").arg(::getpid());
    // The terminal is live, so only the dead pid can cause the refusal. In the rows that use self,
    // the pid is live and the fault lies elsewhere.
    QTest::newRow("its simulator is gone") << QString("simulator-%1").arg(deadPid()) << "TERMINAL" << true;
    QTest::newRow("its terminal is gone") << self << "/dev/pts/999999" << true;
    QTest::newRow("an ordinary file") << self << "/etc/passwd" << true;
    QTest::newRow("a device outside /dev/pts") << self << "/dev/null" << true;
    // Begins with /dev/pts/ as text but resolves to /dev/null, so comparing the prefix is not
    // enough.
    QTest::newRow("out of /dev/pts by ..") << self << "/dev/pts/../null" << true;
    QTest::newRow("a terminal's path with a tail") << self << "TERMINAL/" << true;
    QTest::newRow("a relative path") << self << "../../../dev/null" << true;
    // This entry lies directly in /dev/pts, yet it is not a terminal with a number.
    QTest::newRow("the pseudo-terminal multiplexer") << self << "/dev/pts/ptmx" << true;
    QTest::newRow("not a symbolic link") << self << "" << false;
    QTest::newRow("another name") << "ttyS0"
                                  << "TERMINAL" << true;
    // A lenient number parser would read +1 as pid 1, which is a live process.
    QTest::newRow("a name with a sign") << "simulator-+1"
                                        << "TERMINAL" << true;
    QTest::newRow("a name with a tail") << self + ".old"
                                        << "TERMINAL" << true;
}

void PortAnnouncementTest::refusedAnnouncements()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(bool, symbolicLink);
    const Runtime runtime;
    const Kelvaron::Test::PseudoTerminal terminal;
    // The word is replaced here because the terminal must be open while the list is read, and the
    // data function has finished by then. "TERMINAL/" becomes, for example, "/dev/pts/3/"; targets
    // without the word stay as they are.
    target.replace("TERMINAL", terminal.path());
    if (symbolicLink) {
        runtime.announce(name.toStdString(), target.toStdString());
    } else {
        // The name is a valid one for a live pid, so the kind of entry is all that is wrong.
        QFile file(QString::fromStdString((runtime.ports() / name.toStdString()).string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(runtime.listed(), std::vector<std::string>{});
}

// Only a terminal of the user's own: another user's would take what is sent.
void PortAnnouncementTest::anotherUsersTerminalRefused()
{
    if (::geteuid() != 0)
        QSKIP("giving a terminal to another user needs root");
    const Runtime runtime;
    const Kelvaron::Test::PseudoTerminal terminal;
    // A group of -1 leaves the group unchanged, so the owner is all that differs. Root could still
    // open the terminal, so the refusal cannot come from a failed open.
    QCOMPARE(::chown(terminal.path().toLocal8Bit().constData(), 65534, static_cast<gid_t>(-1)), 0);
    runtime.announce("simulator-" + std::to_string(::getpid()), terminal.path().toStdString());
    QCOMPARE(runtime.listed(), std::vector<std::string>{});
}

// A live announcement in directories that are not the user's alone is not
// followed, and the simulator does not announce there.
void PortAnnouncementTest::refusedDirectories_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("ports open to others") << "chmod ports 0755";
    QTest::newRow("kelvaron open to the group") << "chmod kelvaron 0750";
    QTest::newRow("ports a symbolic link") << "link ports";
    QTest::newRow("kelvaron a symbolic link") << "link kelvaron";
}

void PortAnnouncementTest::refusedDirectories()
{
    QFETCH(QString, change);
    Kelvaron::Test::TemporaryDirectory runtime("kelvaron-runtime");
    const fs::path kelvaron = runtime.path() / "kelvaron";
    const fs::path ports = kelvaron / "ports";
    const Kelvaron::Test::PseudoTerminal terminal;
    // The directories must be accepted first, which ties the later refusals to the change made
    // below.
    QVERIFY(preparePortsDirectory(runtime.path().string()));
    const std::string announcement = "simulator-" + std::to_string(::getpid());
    fs::create_symlink(terminal.path().toStdString(), ports / announcement);
    if (change == "chmod ports 0755") {
        // Sets the mode outright, without the umask that would apply when creating a directory.
        fs::permissions(ports, fs::perms(0755));
    } else if (change == "chmod kelvaron 0750") {
        fs::permissions(kelvaron, fs::perms(0750));
    } else {
        // The real directory moves aside (still 0700) and a link takes its place.
        const fs::path moved = change == "link ports" ? ports : kelvaron;
        // Inside the same temporary directory, so the rename stays on one filesystem.
        const fs::path aside = runtime.path() / "aside";
        fs::rename(moved, aside);
        // The old path still leads to the live announcement through this link, so only noticing
        // the link itself can refuse it.
        fs::create_directory_symlink(aside, moved);
    }
    QVERIFY(announcedPorts(runtime.path().string()).empty());
    // A refusal does not throw: it leaves path() empty and puts the reason in error().
    const Announcement refused(runtime.path().string(), terminal.path().toStdString());
    QCOMPARE(refused.path(), std::string());
    QVERIFY2(refused.error().find("mode 0700") != std::string::npos, refused.error().c_str());
    QVERIFY(!preparePortsDirectory(runtime.path().string()));
}

// A simulator that was killed left its link, another's terminal is gone; the
// next simulator removes both and leaves a live simulator's announcement alone.
void PortAnnouncementTest::staleOnesRemovedByTheNext()
{
    const Runtime runtime;
    const Kelvaron::Test::PseudoTerminal live, mine;
    // Both processes live, so "broken" can be stale only through its terminal and "alive" has no
    // fault.
    const LiveProcess other, another;
    const std::string stale = "simulator-" + std::to_string(deadPid());
    const std::string broken = "simulator-" + std::to_string(other.pid());
    const std::string alive = "simulator-" + std::to_string(another.pid());
    runtime.announce(stale, live.path().toStdString());
    runtime.announce(broken, "/dev/pts/999999");
    runtime.announce(alive, live.path().toStdString());

    // The constructor does the clearing, and the object must last until the final count because
    // its own link is part of it.
    const Announcement next(runtime.root(), mine.path().toStdString());
    QVERIFY(!fs::exists(fs::symlink_status(runtime.ports() / stale)));
    QVERIFY(!fs::exists(fs::symlink_status(runtime.ports() / broken)));
    QVERIFY(fs::exists(fs::symlink_status(runtime.ports() / alive)));
    // The two are the live simulator's announcement and the one just made.
    QCOMPARE(runtime.listed().size(), 2u);
}

void PortAnnouncementTest::runtimeDirectoryFallback()
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // Kept apart from the value because qgetenv returns an empty array for an unset variable and
    // for an empty one.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const std::string perUser = "/run/user/" + std::to_string(::getuid());
    // The expected answer depends on the machine: for uid 1000 it is /run/user/1000 if that
    // directory exists, and otherwise no value.
    const std::optional<std::string> fallback = fs::is_directory(perUser) ? std::optional(perUser) : std::nullopt;

    // An absolute path is expected back as given, though the test creates no such directory.
    qputenv("XDG_RUNTIME_DIR", "/tmp/kelvaron-runtime-given");
    QCOMPARE(runtimeDirectory(), std::optional<std::string>("/tmp/kelvaron-runtime-given"));
    // A relative path counts the same as an empty or unset variable, and each leads to the
    // fallback.
    qputenv("XDG_RUNTIME_DIR", "relative/dir");
    QCOMPARE(runtimeDirectory(), fallback);
    qputenv("XDG_RUNTIME_DIR", "");
    QCOMPARE(runtimeDirectory(), fallback);
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(runtimeDirectory(), fallback);

    // If the variable was not set at the start, the last step has already left it that way.
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
}

QTEST_GUILESS_MAIN(PortAnnouncementTest)
#include "port_announcement_test.moc"

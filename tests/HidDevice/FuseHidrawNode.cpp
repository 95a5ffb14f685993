// jt6-fuse-hidraw MOUNTDIR: a FUSE file system with one file, "hidraw0", that
// behaves like the hidraw node of a JT6 without numbered reports: the two
// report-descriptor ioctls, one 40-byte input report per read, one output
// report per write, poll. A begin or data request with a right checksum is
// acknowledged. The second file, "control", takes commands: "unplug" makes
// every later read, write and poll of the node fail as a removed device's do
// (ENODEV, POLLERR | POLLHUP). Prints "ready" once mounted; ends on SIGTERM.
#define FUSE_USE_VERSION 35
#include <fuse3/fuse_lowlevel.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include "HidDevice/Protocol/FrameChecksum.h"

namespace {

constexpr fuse_ino_t kRoot = 1;
constexpr fuse_ino_t kNode = 2;
constexpr fuse_ino_t kControl = 3;
constexpr size_t kFrame = 40;

// Vendor page, 40 bytes in and 40 bytes out, no report IDs.
constexpr std::array<uint8_t, 27> kDescriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                                                 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x28, 0x09, 0x01,
                                                 0x81, 0x02, 0x95, 0x28, 0x09, 0x01, 0x91, 0x02, 0xC0};

// The state behind the callbacks, shared without a lock because main serves requests with the
// single-threaded fuse_session_loop. Replies leave in the order they were queued. Nothing sets
// gone back to false, so a test that needs a live node after an unplug must start a new process.
struct Node {
    std::deque<std::array<uint8_t, kFrame>> replies;
    bool gone = false;
    // Owned here: at most one poll handle is kept, and whoever replaces or uses it destroys it.
    fuse_pollhandle* waiting = nullptr;
};
Node node;

// Wakes the poller once. The handle is cleared after it is destroyed, so that the next Poll does
// not destroy it a second time. Callers change the node's state first, because the woken poller
// asks Poll again and must see the new state.
void Notify()
{
    if (node.waiting) {
        fuse_lowlevel_notify_poll(node.waiting);
        fuse_pollhandle_destroy(node.waiting);
        node.waiting = nullptr;
    }
}

struct stat Attributes(fuse_ino_t ino)
{
    struct stat st {};
    st.st_ino = ino;
    st.st_mode = ino == kRoot ? S_IFDIR | 0755 : S_IFREG | 0666;
    st.st_nlink = ino == kRoot ? 2 : 1;
    return st;
}

void Lookup(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    // 0 can stand for "no such name" because the real inode numbers start at 1.
    const fuse_ino_t ino = std::strcmp(name, "hidraw0") == 0 ? kNode : std::strcmp(name, "control") == 0 ? kControl : 0;
    if (parent != kRoot || ino == 0) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    fuse_entry_param entry{};
    entry.ino = ino;
    entry.attr = Attributes(ino);
    fuse_reply_entry(req, &entry);
}

void GetAttr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*)
{
    const struct stat st = Attributes(ino);
    fuse_reply_attr(req, &st, 0);
}

void Open(fuse_req_t req, fuse_ino_t, fuse_file_info* fi)
{
    // Attributes reports size 0 for the files, so reads through the page cache would end at once.
    // Direct I/O hands each read and write to the callbacks with the caller's own size, which
    // keeps one report per call.
    fi->direct_io = 1;
    fi->nonseekable = 1;
    fuse_reply_open(req, fi);
}

void Read(fuse_req_t req, fuse_ino_t ino, size_t size, off_t, fuse_file_info*)
{
    // The unplugged state is tested before the queue, so replies still waiting at the unplug are
    // never delivered.
    if (ino != kNode || node.gone) {
        fuse_reply_err(req, ino != kNode ? EINVAL : ENODEV);
        return;
    }
    if (node.replies.empty()) {
        fuse_reply_err(req, EAGAIN); // the handle reads only after poll
        return;
    }
    // Copied before the pop, which would leave a reference dangling. A read of fewer than 40 bytes
    // loses the rest of that report; the next read starts with the next one.
    const auto reply = node.replies.front();
    node.replies.pop_front();
    fuse_reply_buf(req, reinterpret_cast<const char*>(reply.data()), std::min(size, kFrame));
}

void Write(fuse_req_t req, fuse_ino_t ino, const char* buf, size_t size, off_t, fuse_file_info*)
{
    if (ino == kControl) {
        // Only the first six bytes count, so "unplug" with a trailing newline works too. Other
        // commands are accepted without effect.
        if (size >= 6 && std::memcmp(buf, "unplug", 6) == 0) {
            node.gone = true;
            Notify();
        }
        fuse_reply_write(req, size);
        return;
    }
    if (node.gone) {
        fuse_reply_err(req, ENODEV);
        return;
    }
    // Byte 0 is the report ID (0); the frame follows.
    const auto* frame = reinterpret_cast<const uint8_t*>(buf) + 1;
    // The size test comes first and keeps the frame accesses inside the buffer: 41 bytes are one
    // ID and 40 of frame. A write that fails any test still succeeds but queues no reply, so the
    // sender runs into its time-out.
    if (size == kFrame + 1 && (frame[0] == 0x92 || frame[0] == 0x94)
        && FrameChecksum(frame, kFrame - 1) == frame[kFrame - 1]) {
        std::array<uint8_t, kFrame> reply{};
        // Request 0x92 is answered with 0x93 and 0x94 with 0x95; bytes 1 and 2 are echoed. The
        // checksum covers bytes 0 to 38, so it has to be computed after they are all set.
        reply[0] = static_cast<uint8_t>(frame[0] + 1);
        reply[1] = frame[1];
        reply[2] = frame[2];
        reply[3] = 0xFF;
        reply[kFrame - 1] = FrameChecksum(reply.data(), kFrame - 1);
        node.replies.push_back(reply);
        Notify();
    }
    fuse_reply_write(req, size);
}

void Poll(fuse_req_t req, fuse_ino_t, fuse_file_info*, fuse_pollhandle* ph)
{
    // A handle comes only when the caller wants to be woken later. The newest one replaces the one
    // still held.
    if (ph) {
        if (node.waiting)
            fuse_pollhandle_destroy(node.waiting);
        node.waiting = ph;
    }
    unsigned events = POLLOUT;
    if (!node.replies.empty())
        events |= POLLIN;
    // Replaces the other events instead of adding to them, in line with Read and Write, which fail
    // from now on.
    if (node.gone)
        events = POLLERR | POLLHUP;
    fuse_reply_poll(req, events);
}

void Ioctl(fuse_req_t req, fuse_ino_t ino, unsigned int cmd, void*, fuse_file_info*, unsigned, const void*, size_t,
           size_t)
{
    if (ino != kNode || node.gone) {
        fuse_reply_err(req, ino != kNode ? ENOTTY : ENODEV);
        return;
    }
    if (cmd == HIDIOCGRDESCSIZE) {
        const int size = static_cast<int>(kDescriptor.size());
        fuse_reply_ioctl(req, 0, &size, sizeof size);
    } else if (cmd == HIDIOCGRDESC) {
        hidraw_report_descriptor descriptor{};
        descriptor.size = kDescriptor.size();
        std::memcpy(descriptor.value, kDescriptor.data(), kDescriptor.size());
        fuse_reply_ioctl(req, 0, &descriptor, sizeof descriptor);
    } else {
        fuse_reply_err(req, ENOTTY);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: jt6-fuse-hidraw MOUNTDIR\n");
        return 2;
    }
    fuse_lowlevel_ops ops{};
    ops.lookup = Lookup;
    ops.getattr = GetAttr;
    ops.open = Open;
    ops.read = Read;
    ops.write = Write;
    ops.poll = Poll;
    ops.ioctl = Ioctl;
    // Only the program name goes to the option parser; the mount folder is passed to
    // fuse_session_mount instead.
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    fuse_session* session = fuse_session_new(&args, &ops, sizeof ops, nullptr);
    if (!session || fuse_set_signal_handlers(session) != 0 || fuse_session_mount(session, argv[1]) != 0) {
        std::fprintf(stderr, "jt6-fuse-hidraw: cannot mount on %s\n", argv[1]);
        return 1;
    }
    // Written only after the mount, and flushed because stdout is fully buffered on a pipe:
    // HidrawFuseTest waits there for these five letters before it opens the node.
    std::printf("ready\n");
    std::fflush(stdout);
    const int result = fuse_session_loop(session);
    fuse_session_unmount(session);
    fuse_remove_signal_handlers(session);
    fuse_session_destroy(session);
    return result == 0 ? 0 : 1;
}

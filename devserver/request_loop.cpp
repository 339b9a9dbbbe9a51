/*
 * Carries requests between a few epoll threads and a pool of workers. A loop thread gathers bytes
 * until FrameRequest finds a whole request, then queues it as a job; a worker runs the handler,
 * sends what the socket takes and hands the answer back through the loop's own queue and its
 * eventfd. The loop sends the rest and either closes the connection or reads the next request.
 * Connection records belong to the loop thread alone and need no lock; the queues have mutexes,
 * and no thread holds two of them at once.
 */
#include "devserver/request_loop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace devserver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kCrlf = "\r\n";
// A chunk-size line, or a trailer line, longer than this is no chunked body.
constexpr std::size_t kMaxChunkLine = 1024;
// Bytes read from one connection before the others get their turn.
constexpr std::size_t kReadTurn = 1u << 20;

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

Framing refused(int status, std::string reason) {
  Framing f;
  f.state = Framing::State::Refused;
  f.status = status;
  f.reason = std::move(reason);
  return f;
}

// Calls F(name, value) for every header line of HEAD (the request line excluded).
template <class F>
void forHeaders(std::string_view head, F&& f) {
  // Starting at the first line break skips the request line. FrameRequest passes the head without
  // its closing blank line, so the last header runs to the end of the view.
  std::size_t at = head.find(kCrlf);
  while (at != std::string_view::npos) {
    const std::size_t start = at + 2;
    const std::size_t end = head.find(kCrlf, start);
    const std::string_view line = head.substr(start, end == std::string_view::npos ? end : end - start);
    if (const std::size_t colon = line.find(':'); colon != std::string_view::npos)
      f(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    at = end;
  }
}

// Reads the size in front of a chunk extension: "1a;name=x" gives 26. At most 15 digits keep the
// value below 2^60, so adding it to a position in chunkedEnd does not wrap.
std::optional<std::uint64_t> hexSize(std::string_view text) {
  text = trimmed(text.substr(0, text.find(';')));
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    const char l = lowerAscii(c);
    const int digit = l >= '0' && l <= '9' ? l - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint64_t>(digit);
  }
  return v;
}

// The end of a chunked body that starts at POS, nullopt while it is still coming; a refusal in OUT.
std::optional<std::size_t> chunkedEnd(std::string_view bytes, std::size_t pos, const RequestLimits& limits,
                                      Framing& out, ChunkWalk& walk) {
  if (walk.pos > pos) pos = walk.pos;
  std::uint64_t total = walk.total;
  for (;;) {
    // Position and total are saved together before the chunk is read, so a chunk met half-way is
    // walked again from its size line without being counted twice. For "5\r\nhello\r\n0\r\n\r\n"
    // from position 0 the walk saves 0, then 10, and the body ends at 15.
    walk.pos = pos;
    walk.total = total;
    const std::size_t eol = bytes.find(kCrlf, pos);
    if (eol == std::string_view::npos) {
      if (bytes.size() - pos > kMaxChunkLine) out = refused(400, "bad chunk");
      return std::nullopt;
    }
    if (eol - pos > kMaxChunkLine) {
      out = refused(400, "bad chunk");
      return std::nullopt;
    }
    const auto size = hexSize(bytes.substr(pos, eol - pos));
    if (!size) {
      out = refused(400, "bad chunk");
      return std::nullopt;
    }
    pos = eol + 2;
    if (*size == 0) {
      // Trailer lines, up to the blank one.
      for (;;) {
        const std::size_t end = bytes.find(kCrlf, pos);
        if (end == std::string_view::npos) {
          if (bytes.size() - pos > kMaxChunkLine) out = refused(400, "bad chunk");
          return std::nullopt;
        }
        if (end == pos) return pos + 2;
        pos = end + 2;
      }
    }
    total += *size;
    // The size is checked before its bytes are awaited, so an oversized chunk is refused from its
    // size line alone.
    if (total > limits.maxBodyBytes) {
      out = refused(413, "body too large");
      return std::nullopt;
    }
    if (bytes.size() < pos + *size + 2) return std::nullopt;
    if (bytes.substr(pos + *size, 2) != kCrlf) {
      out = refused(400, "bad chunk");
      return std::nullopt;
    }
    pos += *size + 2;
  }
}

const char* statusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return "Error";
  }
}

// Read and Write go on until the socket would block, and a worker's send must not wait for a slow
// peer: they depend on this flag.
bool setNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void addressOf(const sockaddr_storage& a, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(&a);
    ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
    port = ntohs(in->sin6_port);
  }
  ip = text;
}

Peer peerOf(int fd) {
  Peer p;
  p.fd = fd;
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) addressOf(a, p.remoteIp, p.remotePort);
  len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) addressOf(a, p.localIp, p.localPort);
  return p;
}

}  // namespace

// Takes no bytes away: the caller removes the first f.size bytes once the state is Complete.
// Incomplete is no failure; the caller passes the same bytes again when more have come.
Framing FrameRequest(std::string_view bytes, const RequestLimits& limits, ChunkWalk* walk) {
  Framing f;
  const std::size_t blank = bytes.find("\r\n\r\n");
  if (blank == std::string_view::npos) {
    if (bytes.size() > limits.maxHeadBytes) return refused(431, "head too large");
    return f;
  }
  f.headBytes = blank + 4;
  if (f.headBytes > limits.maxHeadBytes) return refused(431, "head too large");
  std::optional<std::string_view> length;
  bool chunked = false, expect = false, lengthsDiffer = false;
  forHeaders(bytes.substr(0, blank), [&](std::string_view name, std::string_view value) {
    if (sameWord(name, "Content-Length")) {
      // Lengths are compared as text: a repeated "5" passes, while "5" and "05" count as
      // different.
      if (length && *length != value) lengthsDiffer = true;
      length = value;
    } else if (sameWord(name, "Transfer-Encoding")) {
      std::string lower(value);
      std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
      chunked = lower.find("chunked") != std::string::npos;
    } else if (sameWord(name, "Expect")) {
      expect = sameWord(value, "100-continue");
    }
  });
  std::size_t end = f.headBytes;
  if (chunked) {
    Framing refusal;
    ChunkWalk fresh;
    const auto bodyEnd = chunkedEnd(bytes, f.headBytes, limits, refusal, walk ? *walk : fresh);
    if (refusal.state == Framing::State::Refused) return refusal;
    if (!bodyEnd) {
      f.expectsContinue = expect;
      return f;
    }
    end = *bodyEnd;
  } else if (length) {
    // A length the library would read as huge ("-1" as 2^64 - 1) and wait on: plain decimals only.
    const std::string_view text = *length;
    if (lengthsDiffer || text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string_view::npos)
      return refused(400, "bad Content-Length");
    // Ten or more digits get 413 unconverted, so stoull sees nine at most. The check comes before
    // the body is awaited: with the default limit of 16777216, a length of 20000000 is refused
    // without a "100 Continue".
    if (text.size() > 9 || std::stoull(std::string(text)) > limits.maxBodyBytes) return refused(413, "body too large");
    end = f.headBytes + std::stoull(std::string(text));
    if (bytes.size() < end) {
      f.expectsContinue = expect;
      return f;
    }
  }
  f.state = Framing::State::Complete;
  f.size = end;
  return f;
}

// Copies the head line by line, then the body as it is. The request line is kept by its position,
// since a colon in it could make it look like a header.
std::string WithoutExpect(std::string_view request, std::size_t headBytes) {
  std::string out;
  out.reserve(request.size());
  std::size_t pos = 0;
  while (pos < headBytes) {
    const std::size_t eol = request.find(kCrlf, pos);
    const std::size_t next = eol == std::string_view::npos ? headBytes : eol + 2;
    const std::string_view line = request.substr(pos, next - pos);
    const std::size_t colon = line.find(':');
    if (pos == 0 || colon == std::string_view::npos || !sameWord(trimmed(line.substr(0, colon)), "Expect"))
      out.append(line);
    pos = next;
  }
  out.append(request.substr(headBytes));
  return out;
}

bool PeerWaiting(int fd) {
  if (fd < 0) return true;
  // While a worker answers, the loop does not read the connection: a look at what waits in it tells
  // whether the peer has closed its side.
  char c = 0;
  // Peeking leaves the byte for the loop's next read. EAGAIN means an open connection with nothing
  // to read; 0 means that the peer has ended its side.
  const ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0) return false;
  if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
  return true;
}

std::string RefusalReply(int status, std::string_view reason) {
  return "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
         "\r\nConnection: close\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reason.size()) +
         "\r\n\r\n" + std::string(reason);
}

namespace {

struct Connection {
  Peer peer;
  std::string in;  // read, not yet handed over
  // Reading and Writing run against the deadline; Handling has none, and during it the worker
  // writes to the socket.
  enum class Phase { Reading, Handling, Writing } phase = Phase::Reading;
  Clock::time_point deadline;
  bool started = false;    // a byte of the request being read has come
  bool continued = false;  // its "100 Continue" went out
  ChunkWalk walk;          // its chunked body so far
  bool watched = false;    // in the epoll set (not while a worker answers)
  std::string out;
  std::size_t outAt = 0;
  bool closeAfter = false;
  int served = 0;
};

struct Done {
  int fd;
  Answer answer;
  std::size_t sent;  // what the worker could send at once
};

struct Loop;

// Carries its own request and peer, so the worker never looks into the loop's connection map. The
// loop must outlive the worker, which hands the answer back through the pointer.
struct Job {
  Loop* loop;
  int fd;
  std::string request;
  bool last;
  Peer peer;
};

// What the loops share: the limits and the workers' queue.
struct Shared {
  RequestLimits limits;
  RequestHandler handler;
  std::mutex mutex;  // guards jobs and stopping
  std::condition_variable jobsReady;
  std::deque<Job> jobs;
  bool stopping = false;

  void Push(Job job) {
    {
      std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
    }
    jobsReady.notify_one();
  }
};

// One thread and its epoll set, with the connections it was given. A few of them share the reading,
// so that one busy or descheduled thread does not hold every connection up.
struct Loop {
  Shared& shared;
  const RequestLimits& limits;
  int epoll = -1;
  int wake = -1;
  std::thread thread;

  std::mutex mutex;  // guards adopted, done and stopping
  std::deque<int> adopted;
  std::deque<Done> done;
  bool stopping = false;

  std::unordered_map<int, Connection> connections;  // the loop thread's own

  explicit Loop(Shared& s) : shared(s), limits(s.limits) {
    epoll = ::epoll_create1(EPOLL_CLOEXEC);
    wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = wake;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &e);
    // The thread starts last, because Run uses both descriptors at once.
    thread = std::thread([this] { Run(); });
  }
  ~Loop() {
    Stop();
    ::close(wake);
    ::close(epoll);
  }

  // The eventfd adds its writes up, so several wakes may arrive as one; that is enough, because
  // TakeQueues empties both queues whenever it runs.
  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
  }

  // True means that the loop owns FD now; on false it stays with the caller. Testing the flag
  // under the lock keeps sockets from joining the queue after Run has emptied it for the last
  // time.
  bool Adopt(int fd) {
    {
      std::lock_guard lock(mutex);
      if (stopping) return false;
      adopted.push_back(fd);
    }
    Wake();
    return true;
  }

  void Answered(Done d) {
    {
      std::lock_guard lock(mutex);
      done.push_back(std::move(d));
    }
    Wake();
  }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    Wake();
    if (thread.joinable()) thread.join();
  }

  // Out of the set while a worker answers: a peer that hangs up meanwhile would wake the loop for ever.
  bool Watch(int fd, Connection& c, std::uint32_t events) {
    // Removed rather than given an empty mask, since epoll reports EPOLLHUP and EPOLLERR even when
    // they are not asked for.
    if (events == 0) {
      if (c.watched) ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
      c.watched = false;
      return true;
    }
    epoll_event e{};
    e.events = events;
    e.data.fd = fd;
    if (::epoll_ctl(epoll, c.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &e) != 0) return false;
    c.watched = true;
    return true;
  }

  // Destroys the Connection, so references to it are dead afterwards. The record must go together
  // with the descriptor, whose number the system may give to the next socket.
  void Close(int fd) {
    ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    connections.erase(fd);
  }

  // SENT is what a worker got out already: of 1000 bytes with 600 sent, Write goes on at 600. The
  // connection may be closed and C gone when this returns.
  void Reply(int fd, Connection& c, std::string reply, bool closeAfter, std::size_t sent = 0) {
    c.phase = Connection::Phase::Writing;
    c.out = std::move(reply);
    c.outAt = sent;
    c.closeAfter = closeAfter;
    c.deadline = Clock::now() + limits.writeDeadline;
    Write(fd, c);
  }

  // Tries to take one request off the front of the buffer; bytes beyond it stay there, and Write
  // frames them after the reply.
  void Frame(int fd, Connection& c) {
    const Framing f = FrameRequest(c.in, limits, &c.walk);
    switch (f.state) {
      case Framing::State::Refused:
        // What was read of it goes at once: a refused body keeps no memory.
        std::string().swap(c.in);
        Reply(fd, c, RefusalReply(f.status, f.reason), true);
        return;
      case Framing::State::Incomplete:
        if (f.expectsContinue && !c.continued) {
          c.continued = true;
          static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
          [[maybe_unused]] const ssize_t n = ::send(fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
        }
        return;
      case Framing::State::Complete:
        break;
    }
    std::string request;
    if (f.size == c.in.size()) {
      request = std::move(c.in);
      c.in.clear();
    } else {
      request = c.in.substr(0, f.size);
      c.in.erase(0, f.size);
    }
    if (c.in.capacity() > limits.maxHeadBytes) c.in.shrink_to_fit();
    // The loop answered the "Expect" itself; the handler must not answer it again.
    if (request.find("xpect") < f.headBytes) request = WithoutExpect(request, f.headBytes);
    // Handling makes Sweep pass the connection over. If it were closed now, the worker could write
    // its reply to a descriptor that already belongs to another connection.
    c.phase = Connection::Phase::Handling;
    c.walk = {};
    Watch(fd, c, 0);
    // The current request is not yet counted in served: with a quota of 8 and 7 served, this is
    // the eighth and last, and Write closes once served reaches 8.
    shared.Push({this, fd, std::move(request), c.served + 1 >= limits.keepAliveRequests, c.peer});
  }

  // Reads until the socket is empty, the peer ends or the turn is used up, which takes 16 full
  // buffers of 64 KiB. The events are level-triggered, so the next epoll_wait reports what is
  // left.
  void Read(int fd, Connection& c) {
    char buf[64 * 1024];
    std::size_t turn = 0;
    bool peerClosed = false;
    while (turn < kReadTurn) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n > 0) {
        // The first byte sets the deadline and later ones do not move it, so a slow trickle gains
        // no time.
        if (!c.started) {
          c.started = true;
          c.deadline = Clock::now() + limits.requestDeadline;
        }
        c.in.append(buf, static_cast<std::size_t>(n));
        turn += static_cast<std::size_t>(n);
        continue;
      }
      if (n == 0) {
        peerClosed = true;
      } else if (errno == EINTR) {
        continue;
      } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return Close(fd);
      }
      break;
    }
    if (!c.in.empty()) Frame(fd, c);
    // A peer that closed its side gets the answer to a whole request, if it sent one, then the close.
    auto it = connections.find(fd);
    // Frame may have closed the connection through Reply, which leaves C dangling; hence the new
    // lookup by descriptor.
    if (!peerClosed || it == connections.end()) return;
    if (it->second.phase == Connection::Phase::Reading) return Close(fd);
    // TakeQueues joins this flag with the answer's own, so the connection ends after the reply
    // even if the handler would keep it.
    it->second.closeAfter = true;
  }

  // Sends from outAt on, and runs again on EPOLLOUT when the socket was full. Progress does not
  // renew the deadline that Reply set.
  void Write(int fd, Connection& c) {
    while (c.outAt < c.out.size()) {
      const ssize_t n = ::send(fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL);
      if (n > 0) {
        c.outAt += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Watch(fd, c, EPOLLOUT)) return;
      return Close(fd);
    }
    std::string().swap(c.out);
    ++c.served;
    if (c.closeAfter || c.served >= limits.keepAliveRequests) return Close(fd);
    c.phase = Connection::Phase::Reading;
    c.continued = false;
    // Bytes still in the buffer belong to a next request sent before this reply was finished, so
    // it gets the request deadline at once instead of the idle timeout.
    c.started = !c.in.empty();
    c.deadline = Clock::now() + (c.started ? limits.requestDeadline : limits.idleTimeout);
    // Watching must come before Frame: a whole request found there takes the connection out of the
    // set, and the reverse order would put it back while a worker answers.
    if (!Watch(fd, c, EPOLLIN | EPOLLRDHUP)) return Close(fd);
    // These bytes have left the socket already, so epoll would not report them.
    if (c.started) Frame(fd, c);
  }

  void TakeQueues() {
    std::deque<int> newcomers;
    std::deque<Done> answered;
    {
      std::lock_guard lock(mutex);
      newcomers.swap(adopted);
      answered.swap(done);
    }
    for (int fd : newcomers) {
      // The limit holds for one loop: with the defaults, 4 loops of 4096 connections take up to
      // 16384 together.
      if (connections.size() >= limits.maxConnections || !setNonBlocking(fd)) {
        ::close(fd);
        continue;
      }
      Connection& c = connections[fd];
      if (!Watch(fd, c, EPOLLIN | EPOLLRDHUP)) {
        Close(fd);
        continue;
      }
      c.peer = peerOf(fd);
      // A newcomer gets the request deadline for its first byte, not the idle timeout. Until that
      // byte started is false, so it is dropped without a 408.
      c.deadline = Clock::now() + limits.requestDeadline;
    }
    for (Done& d : answered) {
      auto it = connections.find(d.fd);
      if (it == connections.end()) continue;
      Reply(d.fd, it->second, std::move(d.answer.reply), d.answer.close || it->second.closeAfter, d.sent);
    }
  }

  // Drops connections past their deadline; the time until the next one, in milliseconds.
  int Sweep() {
    const auto now = Clock::now();
    auto next = now + std::chrono::seconds(1);
    // Close erases from the map, which would break the iteration over it, so the late descriptors
    // are gathered first.
    std::vector<int> late;
    for (auto& [fd, c] : connections) {
      if (c.phase == Connection::Phase::Handling) continue;
      if (c.deadline <= now)
        late.push_back(fd);
      else
        next = std::min(next, c.deadline);
    }
    for (int fd : late) {
      // A request begun and not finished in time is told why; an idle kept-alive one just ends.
      if (const Connection& c = connections.at(fd); c.phase == Connection::Phase::Reading && c.started) {
        const std::string reply = RefusalReply(408, "request too slow");
        [[maybe_unused]] const ssize_t n = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      Close(fd);
    }
    // The cast cuts fractions off; the extra millisecond keeps the loop from waking just before
    // the deadline. With 250.4 ms left it waits 251.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
  }

  // A round handles socket events, checks for the stop, takes the queues and sweeps if it is time.
  // The queues are looked at whatever ended the wait, so the eventfd only has to end it.
  void Run() {
    std::vector<epoll_event> events(512);
    int timeout = 0;
    auto nextSweep = Clock::now();
    for (;;) {
      const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), timeout);
      for (int i = 0; i < n; ++i) {
        const int fd = events[static_cast<std::size_t>(i)].data.fd;
        if (fd == wake) {
          std::uint64_t count = 0;
          [[maybe_unused]] const ssize_t r = ::read(wake, &count, sizeof count);
          continue;
        }
        auto it = connections.find(fd);
        if (it == connections.end()) continue;
        Connection& c = it->second;
        const std::uint32_t ev = events[static_cast<std::size_t>(i)].events;
        if (c.phase == Connection::Phase::Reading && (ev & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)))
          Read(fd, c);
        else if (c.phase == Connection::Phase::Writing && (ev & (EPOLLOUT | EPOLLHUP | EPOLLERR)))
          Write(fd, c);
      }
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
      }
      TakeQueues();
      // Deadlines are seconds long: a sweep every few milliseconds is plenty, however busy the loop.
      if (const auto now = Clock::now(); now >= nextSweep) {
        timeout = Sweep();
        nextSweep = now + std::chrono::milliseconds(5);
      } else {
        timeout = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - now).count()) + 1;
      }
    }
    std::vector<int> open;
    for (auto& [fd, c] : connections) open.push_back(fd);
    for (int fd : open) Close(fd);
    // Sockets adopted but not yet taken have no Connection, so the loop above did not close them.
    std::lock_guard lock(mutex);
    for (int fd : adopted) ::close(fd);
    adopted.clear();
  }
};

}  // namespace

struct RequestLoop::Impl {
  Shared shared;
  std::vector<std::unique_ptr<Loop>> loops;
  std::vector<std::thread> workers;
  std::atomic<std::size_t> next{0};
  bool stopped = false;

  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(shared.mutex);
        shared.jobsReady.wait(lock, [&] { return shared.stopping || !shared.jobs.empty(); });
        // Stopping goes before queued jobs: a request that no worker has taken gets no answer, and
        // its connection closes with its loop.
        if (shared.stopping) return;
        job = std::move(shared.jobs.front());
        shared.jobs.pop_front();
      }
      Answer answer;
      // An exception leaving a thread's function would end the whole process; here it costs one
      // connection, closed after the 500.
      try {
        answer = shared.handler(std::move(job.request), job.last, job.peer);
      } catch (...) {
        answer = {RefusalReply(500, "internal error"), true};
      }
      // The loop leaves a connection alone while its request is answered: the reply goes out from
      // here, without waiting for the loop, as far as the socket takes it; the loop sends the rest.
      std::size_t sent = 0;
      while (sent < answer.reply.size()) {
        const ssize_t n = ::send(job.fd, answer.reply.data() + sent, answer.reply.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
          sent += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
          continue;
        else
          break;
      }
      // This is the worker's last step with the descriptor, because the loop may close it once the
      // answer is queued. It is queued after a failed send too: Write then tries the rest and
      // closes on the error.
      job.loop->Answered({job.fd, std::move(answer), sent});
    }
  }
};

RequestLoop::RequestLoop(RequestLimits limits, RequestHandler handler) : impl_(std::make_unique<Impl>()) {
  // Set before the threads start, so they can read both without a lock.
  impl_->shared.limits = limits;
  impl_->shared.handler = std::move(handler);
  for (std::size_t i = 0; i < std::max<std::size_t>(1, limits.loops); ++i)
    impl_->loops.push_back(std::make_unique<Loop>(impl_->shared));
  for (std::size_t i = 0; i < std::max<std::size_t>(1, limits.workers); ++i)
    impl_->workers.emplace_back([this] { impl_->Work(); });
}

RequestLoop::~RequestLoop() { Stop(); }

void RequestLoop::Adopt(int fd) {
  // Takes the loops in turn: with 4 of them, the first six calls go to 0, 1, 2, 3, 0, 1.
  Loop& loop = *impl_->loops[impl_->next.fetch_add(1) % impl_->loops.size()];
  if (!loop.Adopt(fd)) ::close(fd);
}

void RequestLoop::Stop() {
  if (impl_->stopped) return;
  impl_->stopped = true;
  // The workers first: a connection stays open until the request a worker is answering is done.
  {
    std::lock_guard lock(impl_->shared.mutex);
    impl_->shared.stopping = true;
  }
  impl_->shared.jobsReady.notify_all();
  for (auto& w : impl_->workers)
    if (w.joinable()) w.join();
  for (auto& loop : impl_->loops) loop->Stop();
}

}  // namespace devserver

#pragma once
// The local server's connections. One thread reads every connection without blocking and frames
// its requests: a whole request (head and body) must arrive within a deadline from its first byte,
// and only a whole request goes to one of a few workers. A peer that trickles its bytes holds a
// buffer for a while, never a worker; a body over the limit is answered at once, never read, and
// what was read of it is let go.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace devserver {

struct RequestLimits {
  std::size_t maxHeadBytes = 64 * 1024;
  std::size_t maxBodyBytes = 16u * 1024u * 1024u;
  // From a request's first byte (a new connection's accept) to its last.
  std::chrono::milliseconds requestDeadline{10000};
  // A kept-alive connection waiting for its next request.
  std::chrono::milliseconds idleTimeout{1000};
  // From a reply's first byte to its last.
  std::chrono::milliseconds writeDeadline{5000};
  int keepAliveRequests = 8;
  std::size_t loops = 4;     // threads reading the connections
  std::size_t workers = 32;  // threads answering whole requests
  std::size_t maxConnections = 4096;
};

// Where a request stands in the bytes read so far.
struct Framing {
  enum class State { Incomplete, Complete, Refused };
  State state = State::Incomplete;
  std::size_t headBytes = 0;  // the head with its blank line, once known
  std::size_t size = 0;       // the whole request, once complete
  bool expectsContinue = false;  // "Expect: 100-continue" with a body still to come
  int status = 0;             // of a refusal
  std::string reason;         // its text
};
// How far a chunked body has been walked, so that more bytes resume the walk instead of starting
// it again (a body of one-byte chunks would be walked once a read otherwise).
struct ChunkWalk {
  std::size_t pos = 0;  // the next chunk-size line, 0 before the first
  std::uint64_t total = 0;
};
// Frames the first request in BYTES. Bodies come by "Content-Length" or chunked; a length that is
// no plain decimal is refused with 400, one over the limit (or a chunked body growing past it)
// with 413, a head over its limit with 431. WALK carries a chunked body's progress between calls
// on the same growing bytes.
Framing FrameRequest(std::string_view bytes, const RequestLimits& limits, ChunkWalk* walk = nullptr);
// The head without its "Expect" line: the loop has answered it already.
std::string WithoutExpect(std::string_view request, std::size_t headBytes);
// The whole reply of a refusal; the connection closes after it.
std::string RefusalReply(int status, std::string_view reason);
// Whether the peer on FD still waits for its answer: it has not hung up. True for no connection.
bool PeerWaiting(int fd);

struct Peer {
  std::string remoteIp, localIp;
  int remotePort = 0, localPort = 0;
  int fd = -1;
};

// A worker's answer to one request.
struct Answer {
  std::string reply;  // head and body
  bool close = false;  // the connection ends after it
};
// Answers a whole request; LAST says that the connection closes after it (its kept-alive quota is
// used up). Runs on a worker thread, several at once.
using RequestHandler = std::function<Answer(std::string request, bool last, const Peer& peer)>;

class RequestLoop {
 public:
  RequestLoop(RequestLimits limits, RequestHandler handler);
  ~RequestLoop();
  RequestLoop(const RequestLoop&) = delete;
  RequestLoop& operator=(const RequestLoop&) = delete;

  // Takes over an accepted connection (made non-blocking here); closes it when the loop is full
  // or stopping.
  void Adopt(int fd);
  // Closes every connection and ends the threads once their requests are answered.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver

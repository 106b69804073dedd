// PPPoE discovery, and the session that it leads to. Like PPP above it, this only reacts: to frames
// and to the ticks of its owner's timer.
#pragma once

#include "update/net/ppp/ppp.h"
#include "update/net/ppp/pppoe_frame.h"

// Where the frames go.
class PppoeWire {
 public:
  virtual EFI_STATUS PPPOE_Send_Frame(const PppoeFrame& frame) = 0;
  // From now on session frames are wanted too.
  virtual void OnSessionStarted() = 0;

 protected:
  ~PppoeWire() = default;
};

class PppoeClient final : private PppLink {
 public:
  enum State : uint8_t { IDLE, PADI_SENT, PADR_SENT, SESSION, TERMINATED };

  static constexpr uint64_t kTickMilliseconds = 500;

  PppoeClient(PppoeWire& wire, const EthernetAddress& own_address, const PPPOE_CONFIG_DATA& config)
      : wire_(wire), own_address_(own_address), ppp_(*this, config) {}

  void StartDiscovery();
  void PPPOETimerNotify();
  // The frame has its Ethernet fields; the bytes are what follows them.
  void Receive_PPPOE_Frame(PppoeFrame frame, ByteSpan bytes);
  void PPPOETerminate();

  State state() const { return state_; }
  // Discovery gave up, the peer ended the session, or PPP came to its end.
  bool failed() const { return failed_; }
  PPP_ROOT& ppp() { return ppp_; }
  VornPppoeData SessionData() const;

 private:
  EFI_STATUS SendPpp(ByteSpan payload) override;
  EFI_STATUS Send(PppoeCode code, ByteSpan payload);
  void PPPOESendPADI();
  void PPPOESendPADR();
  void PPPOESendPADT();
  void SendWithTags(PppoeCode code, ByteSpan cookie);
  void Retry(const char* name, void (PppoeClient::*send)());
  void GiveUp();

  void PPPOEReceiveDiscovery(const PppoeFrame& frame);
  bool IsExpected(const PppoeFrame& frame, State state) const;
  bool AnswersOurLast(const PppoeTags& tags) const;
  void PPPOEReceivePADO(const PppoeFrame& frame, const PppoeTags& tags);
  void PPPOEReceivePADS(const PppoeFrame& frame, const PppoeTags& tags);
  void PPPOEReceivePADT(const PppoeFrame& frame);
  void PPPOEReceiveSession(const PppoeFrame& frame);

  PppoeWire& wire_;
  EthernetAddress own_address_;
  EthernetAddress peer_address_ = kBroadcastAddress;
  uint16_t session_id_ = 0;
  State state_ = IDLE;
  bool failed_ = false;
  uint32_t retry_count_ = 0;
  uint32_t PPPOEHostUniq = 0;
  std::vector<uint8_t> cookie_;
  PPP_ROOT ppp_;
};

// Carries IPv4 inside the update client's PPPoE session while that is up. It sits in the members of
// each network interface, below the firmware's own stack, which goes on seeing plain Ethernet.

#include <algorithm>
#include <deque>
#include <list>

#include "board/services/services.h"
#include "platform/firmware.h"
#include "platform/protocols/pppoe_data.h"

namespace board {
namespace {

using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;
using Frame = std::vector<uint8_t>;

constexpr uint16_t kIpv4Type = 0x0800;
constexpr uint16_t kArpType = 0x0806;
constexpr size_t kEthernetHeaderSize = 14;

struct Link {
  Snp* interface;
  Snp driver;  // The members as they were.

  // The stack gets its own buffer back when ours has gone out in its place.
  struct StandIn {
    Frame frame;
    void* original;
  };
  std::list<StandIn> in_flight;
  std::deque<void*> swallowed;
  std::deque<Frame> arp_replies;
};

std::list<Link> links;

Link& LinkOf(Snp* interface) { return *std::ranges::find(links, interface, &Link::interface); }

const VornPppoeData* SessionOn(Snp* interface) {
  static const VornPppoeData* session;
  if (!session) session = LocateProtocol<VornPppoeData>();
  return session && session->up &&
                 session->ClientAddress == interface->Mode->CurrentAddress.Ethernet
             ? session
             : nullptr;
}

ByteWriter EthernetHeader(const EthernetAddress& to, const EthernetAddress& from, uint16_t type) {
  ByteWriter out;
  out.Bytes(to).Bytes(from).BigU16(type);
  return out;
}

// Every address is behind the concentrator.
Frame AnswerArp(ByteSpan request, const VornPppoeData& session) {
  constexpr size_t kFormatSize = 6;
  constexpr uint16_t kReply = 2;
  ByteReader in(request);
  const ByteSpan format = in.Bytes(kFormatSize);
  in.BigU16();  // The operation
  const ByteSpan sender = in.Bytes(sizeof(EthernetAddress) + sizeof(EFI_IPv4_ADDRESS));
  in.Read<EthernetAddress>();
  const auto wanted = in.Read<EFI_IPv4_ADDRESS>();
  ByteWriter reply = EthernetHeader(session.ClientAddress, session.ServerAddress, kArpType);
  return reply.Bytes(format)
      .BigU16(kReply)
      .Bytes(session.ServerAddress)
      .Bytes(wanted)
      .Bytes(sender)
      .Take();
}

// The stack offers segments that fill an Ethernet frame, which would not fit inside the session.
void ClampSegmentSize(MutableByteSpan packet) {
  struct SynPacket {  // Without IP options and with the segment size first, as the stack sends it.
    uint8_t version_and_length;
    uint8_t ip_fields[8];
    uint8_t protocol;
    uint8_t addresses_and_ports[14];
    uint8_t sequence_numbers[9];
    uint8_t flags;
    uint16_t window;
    uint16_t checksum;
    uint16_t urgent;
    uint8_t option_kind;
    uint8_t option_length;
    uint16_t segment_size;
  };
  constexpr uint8_t kPlainIpv4 = 0x45, kTcp = 6, kSyn = 0x02, kSegmentSizeOption = 2;
  constexpr uint16_t kLargest = kPppoeMru - offsetof(SynPacket, option_kind);

  auto syn = ByteReader(packet).Read<SynPacket>();
  const uint16_t offered = __builtin_bswap16(syn.segment_size);
  if (syn.version_and_length != kPlainIpv4 || syn.protocol != kTcp || !(syn.flags & kSyn) ||
      syn.option_kind != kSegmentSizeOption || offered <= kLargest) {
    return;
  }
  // The checksum is a ones' complement sum, so it rises by what the field falls.
  const uint32_t sum = __builtin_bswap16(syn.checksum) + (offered - kLargest);
  syn.checksum = __builtin_bswap16(static_cast<uint16_t>(sum + (sum >> 16)));
  syn.segment_size = __builtin_bswap16(kLargest);
  CopyBytes(packet, AsBytes(syn));
}

Frame Wrap(ByteSpan packet, const VornPppoeData& session) {
  ByteWriter out = EthernetHeader(session.ServerAddress, session.ClientAddress, session.ether_type);
  out.U8(session.version_and_type).U8(session.code).U16(session.session_id);
  out.BigU16(static_cast<uint16_t>(sizeof session.ppp_protocol + packet.size()))
      .BigU16(session.ppp_protocol);
  Frame frame = out.Bytes(packet).Take();
  ClampSegmentSize(MutableByteSpan(frame).last(packet.size()));
  return frame;
}

// Turns a session frame that holds IPv4 into a plain one, in place. Returns the frame's new size.
size_t Unwrap(MutableByteSpan frame, const VornPppoeData& session) {
  ByteReader in(frame);
  const auto to = in.Read<EthernetAddress>();
  const auto from = in.Read<EthernetAddress>();
  if (from != session.ServerAddress || in.BigU16() != session.ether_type ||
      in.U8() != session.version_and_type || in.U8() != session.code ||
      in.U16() != session.session_id) {
    return frame.size();
  }
  ByteReader payload(in.Bytes(in.BigU16()));
  if (payload.BigU16() != session.ppp_protocol) return frame.size();
  CopyBytes(frame, EthernetHeader(to, from, kIpv4Type).bytes());
  return kEthernetHeaderSize + CopyBytes(frame.subspan(kEthernetHeaderSize), payload.Rest());
}

uint16_t TypeOf(ByteSpan frame) {
  ByteReader in(frame);
  in.Skip(2 * sizeof(EthernetAddress));
  return in.BigU16();
}

EFI_STATUS Transmit(Snp* interface, size_t header_size, size_t size, void* buffer,
                    EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* type) {
  Link& link = LinkOf(interface);
  const VornPppoeData* session = SessionOn(interface);
  const ByteSpan frame(static_cast<const uint8_t*>(buffer), size);
  // With a header size, the header is still to be filled in from the arguments.
  const uint16_t ether_type = header_size != 0 && type ? *type : TypeOf(frame);
  if (!session || size < kEthernetHeaderSize ||
      (ether_type != kIpv4Type && ether_type != kArpType)) {
    return link.driver.Transmit(interface, header_size, size, buffer, source, destination, type);
  }

  const ByteSpan packet = frame.subspan(kEthernetHeaderSize);
  if (ether_type == kArpType) {
    link.arp_replies.push_back(AnswerArp(packet, *session));
    link.swallowed.push_back(buffer);
    return EFI_SUCCESS;
  }
  link.in_flight.push_back({Wrap(packet, *session), buffer});
  Frame& wrapped = link.in_flight.back().frame;
  const EFI_STATUS status =
      link.driver.Transmit(interface, 0, wrapped.size(), wrapped.data(), nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) link.in_flight.pop_back();
  return status;
}

EFI_STATUS GetStatus(Snp* interface, uint32_t* interrupts, void** sent_buffer) {
  Link& link = LinkOf(interface);
  const EFI_STATUS status = link.driver.GetStatus(interface, interrupts, sent_buffer);
  if (EFI_ERROR(status) || !sent_buffer) return status;
  const auto stand_in = std::ranges::find_if(
      link.in_flight, [&](const Link::StandIn& sent) { return sent.frame.data() == *sent_buffer; });
  if (stand_in != link.in_flight.end()) {
    *sent_buffer = stand_in->original;
    link.in_flight.erase(stand_in);
  } else if (!*sent_buffer && !link.swallowed.empty()) {
    *sent_buffer = link.swallowed.front();
    link.swallowed.pop_front();
  }
  return status;
}

EFI_STATUS Receive(Snp* interface, size_t* header_size, size_t* size, void* buffer,
                   EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* type) {
  Link& link = LinkOf(interface);
  const VornPppoeData* session = SessionOn(interface);
  if (!session) {
    return link.driver.Receive(interface, header_size, size, buffer, source, destination, type);
  }

  const MutableByteSpan room(static_cast<uint8_t*>(buffer), *size);
  if (!link.arp_replies.empty()) {
    *size = CopyBytes(room, link.arp_replies.front());
    link.arp_replies.pop_front();
  } else if (const EFI_STATUS status =
                 link.driver.Receive(interface, nullptr, size, buffer, nullptr, nullptr, nullptr);
             EFI_ERROR(status)) {
    return status;
  }
  *size = Unwrap(room.first(*size), *session);

  ByteReader header(room.first(*size));
  const auto to = header.Read<EthernetAddress>();
  const auto from = header.Read<EthernetAddress>();
  if (destination) destination->Ethernet = to;
  if (source) source->Ethernet = from;
  if (type) *type = header.BigU16();
  if (header_size) *header_size = kEthernetHeaderSize;
  return EFI_SUCCESS;
}

// The interfaces are left alone until the first session.
void AttachToInterfaces(EFI_EVENT /*event*/, void* /*context*/) {
  for (EFI_HANDLE handle : LocateHandles<Snp>()) {
    Snp* interface = HandleProtocol<Snp>(handle);
    if (interface->Transmit == Transmit) continue;
    links.push_back({interface, *interface});
    interface->Transmit = Transmit;
    interface->GetStatus = GetStatus;
    interface->Receive = Receive;
  }
}

}  // namespace

void InstallPppoeLink() {
  static const Event on_first_session = Event::OnProtocol(VornPppoeData::kGuid, AttachToInterfaces);
}

}  // namespace board

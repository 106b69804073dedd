// DNS queries for an A record, and their answers (RFC 1035).
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/network.h"

// Nothing for a name with an empty or over-long label, or one that is too long as a whole.
std::optional<std::vector<uint8_t>> BuildDnsQuery(uint16_t transaction, std::string_view host);

// The first address in the answer to that query. What is wrong with it goes to the debug channel.
std::optional<EFI_IPv4_ADDRESS> DNSParseResponse(ByteSpan query, ByteSpan response);

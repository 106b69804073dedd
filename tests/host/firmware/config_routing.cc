// The configuration routing protocol of the simulated firmware.

#include <optional>

#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/text.h"
#include "tests/host/firmware/hii.h"

namespace sim {

std::vector<std::u16string> ExtractedConfigs;
std::vector<std::u16string> RoutedConfigs;

namespace {

using Routing = const EFI_HII_CONFIG_ROUTING_PROTOCOL;
using Text = std::u16string_view;

// Takes "<key><value>" from the front of the text, up to the next '&'.
std::optional<Text> Take(Text& text, Text key) {
  if (!text.starts_with(key)) return std::nullopt;
  const Text value = text.substr(key.size(), text.find(u'&', key.size()) - key.size());
  text.remove_prefix(key.size() + value.size());
  return value;
}

std::optional<uint64_t> TakeNumber(Text& text, Text key) {
  return ParseUnsigned(Take(text, key).value_or(u""), 16);
}

// Takes the header and gives its path.
std::optional<Text> TakeHeader(Text& text) {
  return Take(text, u"GUID=") && Take(text, u"&NAME=") ? Take(text, u"&PATH=") : std::nullopt;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL* DriverFor(Text configuration) {
  const std::optional<Text> wanted = TakeHeader(configuration);
  for (EFI_HANDLE handle : LocateHandles<EFI_HII_CONFIG_ACCESS_PROTOCOL>()) {
    const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
    if (!wanted || !path) continue;
    std::u16string digits;
    for (const uint8_t byte : path->bytes()) digits += Format(u"%02x", byte);
    if (digits == *wanted) return HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
  }
  return nullptr;
}

EFI_STATUS ExtractConfig(Routing*, const char16_t* request, const char16_t** progress,
                         char16_t** results) {
  *progress = request;
  ExtractedConfigs.emplace_back(request);
  const auto* driver = DriverFor(request);
  return driver ? driver->ExtractConfig(driver, request, progress, results) : EFI_NOT_FOUND;
}

EFI_STATUS RouteConfig(Routing*, const char16_t* configuration, const char16_t** progress) {
  *progress = configuration;
  RoutedConfigs.emplace_back(configuration);
  const auto* driver = DriverFor(configuration);
  return driver ? driver->RouteConfig(driver, configuration, progress) : EFI_NOT_FOUND;
}

EFI_STATUS BlockToConfig(Routing*, const char16_t* request, const uint8_t* block, size_t size,
                         char16_t** result, const char16_t** progress) {
  *progress = request;
  Text rest = request;
  if (!TakeHeader(rest)) return EFI_INVALID_PARAMETER;
  std::u16string answer(request, rest.data());
  while (!rest.empty()) {
    *progress = rest.data();
    const auto offset = TakeNumber(rest, u"&OFFSET=");
    const auto width = TakeNumber(rest, u"&WIDTH=");
    if (!offset || !width) return EFI_INVALID_PARAMETER;
    if (*offset + *width > size) return EFI_DEVICE_ERROR;
    answer.append(*progress, rest.data()).append(u"&VALUE=");
    for (size_t i = *width; i-- > 0;) answer += Format(u"%02x", block[*offset + i]);
  }
  *progress = rest.data();
  Buffer copy = Buffer::CopyOf(ByteWriter().TerminatedText(answer).bytes());
  *result = reinterpret_cast<char16_t*>(copy.Release());
  return *result ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ConfigToBlock(Routing*, const char16_t* response, uint8_t* block, size_t* size,
                         const char16_t** progress) {
  *progress = response;
  Text rest = response;
  if (!TakeHeader(rest)) return EFI_INVALID_PARAMETER;
  size_t needed = 0;
  while (!rest.empty()) {
    *progress = rest.data();
    const auto offset = TakeNumber(rest, u"&OFFSET=");
    const auto width = TakeNumber(rest, u"&WIDTH=");
    std::optional<Text> digits = Take(rest, u"&VALUE=");
    if (!offset || !width || !digits) return EFI_INVALID_PARAMETER;
    needed = std::max(needed, *offset + *width);
    for (size_t i = 0; block && i < *width && *offset + *width <= *size; ++i) {
      const Text pair = digits->substr(digits->size() - std::min<size_t>(digits->size(), 2));
      block[*offset + i] = static_cast<uint8_t>(ParseUnsigned(pair, 16).value_or(0));
      digits->remove_suffix(pair.size());
    }
  }
  *progress = rest.data();
  if (needed > *size) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  *size = needed - 1;  // The standard asks for the index of the last byte changed.
  return EFI_SUCCESS;
}

Routing routing = {ExtractConfig, nullptr, RouteConfig, BlockToConfig, ConfigToBlock, nullptr};

}  // namespace

void InstallConfigRouting() { InstallProtocol(&routing); }

}  // namespace sim

// Reports to the board's Secure Boot page what each key database holds.

#include <algorithm>
#include <array>

#include "core/variables/cache.h"
#include "engine/board_boot_hooks.h"
#include "generated/settings.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocols/secure_boot_key.h"
#include "platform/ranges.h"

namespace {

constexpr EFI_GUID kImageSecurityDatabaseGuid = Guid("D719B2CB-3D3A-4596-A3BC-DAD00E67656F");
constexpr EFI_GUID kX509Type = Guid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072");
constexpr EFI_GUID kRsa2048Type = Guid("3C5766E8-269C-4E34-AA14-ED776E85B3B6");

constexpr EFI_GUID kSignatureTypes[] = {
    kX509Type,
    kRsa2048Type,
    Guid("3BD2A492-96C0-4079-B420-FCF98EF103ED"),  // X.509 by SHA-256
    Guid("7076876E-80C2-4EE6-AAD2-28B349A6865B"),  // X.509 by SHA-384
    Guid("446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"),  // X.509 by SHA-512
    Guid("C1C41626-504C-4092-ACA9-41F936934328"),  // SHA-256
    Guid("E2B36190-879B-4A3D-AD8D-F2E7BBA32784"),  // RSA-2048 with SHA-256
    Guid("67F8444F-8743-48F1-A328-1EAAB8736080"),  // RSA-2048 with SHA-1
    Guid("452E8CED-DFFF-4B8C-AE01-5118862E682C"),  // External management
};

// In the order of "SecureVarPresent".
constexpr struct Key {
  const char16_t* name;
  EFI_GUID vendor;
} kKeys[] = {
    {u"dbx", kImageSecurityDatabaseGuid}, {u"dbt", kImageSecurityDatabaseGuid},
    {u"dbr", kImageSecurityDatabaseGuid}, {u"db", kImageSecurityDatabaseGuid},
    {u"KEK", kGlobalVariableGuid},        {u"PK", kGlobalVariableGuid},
};

enum class KeyState : uint8_t { kAbsent, kPresent, kDefault, kDefaultAndMore, kTestCertificate };

constexpr size_t kListHeaderSize = 28;
constexpr size_t kOwnerSize = sizeof(EFI_GUID);  // Each signature begins with its owner.
constexpr size_t kMinListSize = kListHeaderSize + kOwnerSize + 1;
constexpr size_t kMinCertificateListSize = 76;
constexpr size_t kMaxKeySize = 0x20000;

struct SignatureList {
  size_t offset = 0;  // In the key.
  EFI_GUID type = {};
  uint32_t signature_size = 0;
  ByteSpan signatures;
};

// The lists that lie wholly within the key; none at all when one of them is invalid.
std::vector<SignatureList> ReadSignatureLists(ByteSpan key) {
  std::vector<SignatureList> lists;
  if (key.size() > kMaxKeySize) return lists;
  for (ByteReader in(key); in.remaining() >= kListHeaderSize;) {
    SignatureList list;
    list.offset = in.position();
    list.type = in.Read<EFI_GUID>();
    const uint32_t list_size = in.U32();
    const uint32_t header_size = in.U32();
    list.signature_size = in.U32();
    if (list_size > key.size() - list.offset) break;
    if (!Contains(kSignatureTypes, list.type) || list_size < kMinListSize || header_size != 0 ||
        list.signature_size == 0) {
      return {};
    }
    list.signatures = in.Bytes(list_size - kListHeaderSize);
    lists.push_back(list);
  }
  return lists;
}

bool HoldsTestCertificate(const SignatureList& list) {
  using Digests = SECURE_BOOT_KEY_PROTOCOL;
  if (list.type != kX509Type && list.type != kRsa2048Type) return false;
  if (kListHeaderSize + list.signatures.size() < kMinCertificateListSize ||
      list.signature_size <= kOwnerSize || list.signature_size > list.signatures.size()) {
    return false;
  }

  const ByteSpan certificate = list.signatures.first(list.signature_size).subspan(kOwnerSize);
  auto* service = LocateProtocol<Digests>();
  std::array<uint8_t, Digests::kSha256Size> digest = {};
  if (!service || EFI_ERROR(service->Hash(service, &Digests::kSha256, certificate.data(),
                                          certificate.size(), digest.data()))) {
    return false;
  }
  std::string text;
  for (const uint8_t byte : digest) text += Format("%02x", byte);
  return text == settings::kTestCertificateDigest1 || text == settings::kTestCertificateDigest2;
}

// Nothing for a malformed key.
std::optional<KeyState> ClassifyKey(const Key& key) {
  const Buffer value = ReadVariableToBuffer(key.name, key.vendor);
  if (!value) return KeyState::kAbsent;
  if (!CheckSignatureList(value.bytes())) return std::nullopt;

  const std::vector<SignatureList> lists = ReadSignatureLists(value.bytes());
  if (std::ranges::any_of(lists, HoldsTestCertificate)) return KeyState::kTestCertificate;

  const Buffer factory =
      ReadVariableToBuffer(Format(u"%sDefault", key.name).c_str(), kGlobalVariableGuid);
  const auto begins_default = [&](const SignatureList& list) {
    ByteReader rest(value.bytes().subspan(list.offset));
    return SameBytes(rest.Bytes(factory.size()), factory.bytes());
  };
  if (factory.empty() || std::ranges::none_of(lists, begins_default)) return KeyState::kPresent;
  return value.size() == factory.size() ? KeyState::kDefault : KeyState::kDefaultAndMore;
}

// Puts the stored value into setup's copy of the variable, if it has one.
void UpdateBrowserVariable(const char16_t* name, const EFI_GUID& vendor) {
  const Buffer value = ReadVariableToBuffer(name, vendor);
  const std::optional<VariableNumber> number = FindVariableNumber(name, vendor);
  if (!value.empty() && number) SetVariableCacheValueRaw(*number, 0, value.bytes());
}

constexpr char16_t kKeyStatesName[] = u"SecureVarPresent";

void UpdateSecureBootStatus() {
  UpdateBrowserVariable(kKeyStatesName, kBoardFormsetGuid);
  for (const char16_t* name :
       {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"}) {
    UpdateBrowserVariable(name, kGlobalVariableGuid);
  }
}

}  // namespace

std::optional<size_t> CheckSignatureList(std::span<const uint8_t> key) {
  const std::vector<SignatureList> lists = ReadSignatureLists(key);
  if (lists.empty()) return std::nullopt;
  size_t count = 0;
  for (const SignatureList& list : lists) {
    count += (list.signatures.size() + list.signature_size - 1) / list.signature_size;
  }
  return count;
}

void CheckSecureBootKeys() {
  std::array<KeyState, std::size(kKeys)> states;
  for (size_t i = 0; i < states.size(); ++i) {
    const std::optional<KeyState> state = ClassifyKey(kKeys[i]);
    if (!state) return;
    states[i] = *state;
  }
  WriteVariable(kKeyStatesName, kBoardFormsetGuid, kVolatileBootOnly, BytesOf(states));
  UpdateSecureBootStatus();
}

/*
 * Opens an update image and returns the payload inside it, provided that the model and the
 * signature both match. The image is either a capsule around a volume or a bare volume, and the
 * seal sits at a fixed offset in that volume. The result points into the caller's image, which
 * must stay in memory as long as the payload is used.
 */
#include "board/flash/sealed_image.h"

#include <bearssl.h>

#include "generated/board/update_key.h"
#include "platform/protocols/firmware_flash.h"
#include "platform/text.h"
#include "platform/uefi/pi.h"

namespace board {
namespace {

constexpr size_t kSealOffset = 96;  // Behind the headers of the volume and of its first file.

struct Seal {
  uint8_t signature[sizeof kUpdateKeyModulus];  // RSA, PKCS #1 v1.5 with SHA-256.
  uint8_t model[32];
  uint32_t payload_offset;  // In the volume.
  uint32_t payload_size;
};

struct Layout {
  ByteSpan whole;
  ByteSpan volume;
};

// The caller vouches for as many bytes as the first header declares.
Layout Measure(const uint8_t* image) {
  const ByteSpan start(image, sizeof(EFI_FIRMWARE_VOLUME_HEADER));
  if (const auto capsule = ByteReader(start).Read<FirmwareCapsuleHeader>();
      capsule.guid == capsule.kGuid) {
    const ByteSpan whole(image, capsule.capsule_size);
    ByteReader in(whole);
    in.Skip(capsule.firmware_offset);
    return {whole, in.Rest()};
  }
  const auto volume = ByteReader(start).Read<EFI_FIRMWARE_VOLUME_HEADER>();
  // The empty layout has no bytes for a seal, so the reader in OpenSealedImage fails and the image
  // is refused.
  if (volume.Signature != volume.kSignature) return {};
  const ByteSpan whole(image, volume.FvLength);
  return {whole, whole};
}

// `signature` lies within `image`.
bool IsSigned(ByteSpan image, ByteSpan signature) {
  const size_t before = signature.data() - image.data();
  br_sha256_context hash;
  br_sha256_init(&hash);
  // The hash covers the whole image, capsule header included, except the signature, which cannot
  // cover itself. In a bare volume the first part is 96 bytes long; in a capsule it is
  // firmware_offset + 96.
  for (const ByteSpan part : {image.first(before), image.subspan(before + signature.size())}) {
    br_sha256_update(&hash, part.data(), part.size());
  }
  uint8_t digest[br_sha256_SIZE];
  br_sha256_out(&hash, digest);

  const br_rsa_public_key key = {const_cast<uint8_t*>(kUpdateKeyModulus), sizeof kUpdateKeyModulus,
                                 const_cast<uint8_t*>(kUpdateKeyExponent),
                                 sizeof kUpdateKeyExponent};
  uint8_t signed_digest[br_sha256_SIZE];
  // The call checks the padding and recovers the digest that was signed. Only the comparison after
  // it ties the signature to this image.
  return br_rsa_i31_pkcs1_vrfy(signature.data(), signature.size(), BR_HASH_OID_SHA256,
                               sizeof signed_digest, &key, signed_digest) == 1 &&
         SameBytes(digest, signed_digest);
}

}  // namespace

std::optional<ByteSpan> OpenSealedImage(const void* image, std::string_view model) {
  const Layout layout = Measure(static_cast<const uint8_t*>(image));
  ByteReader in(layout.volume);
  in.Skip(kSealOffset);
  const auto seal = in.Read<Seal>();
  in.Seek(seal.payload_offset);
  const ByteSpan payload = in.Bytes(seal.payload_size);
  // The reader's state comes first: it covers every read above, and until it holds, the seal may
  // not lie within the volume that subspan cuts.
  if (!in.ok() || AsciiInField(seal.model) != model ||
      !IsSigned(layout.whole, layout.volume.subspan(kSealOffset, sizeof seal.signature))) {
    return std::nullopt;
  }
  return payload;
}

}  // namespace board

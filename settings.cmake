# A board's choices. Change them here, or with `cmake -DVORN_<NAME>=value build/firmware`.
# The type is TEXT (UCS-2), ASCII or a C++ type.

setting(BOARD_NAME ASCII "NOVAX K310M-T" "The board's model name; read it with RunningFirmware")
setting(FIRMWARE_VERSION uint32_t 809 "The firmware's version, four decimal digits")
setting(FIRMWARE_DATE ASCII "02/28/2019" "The firmware's release date, month first")
setting(PCI_CONFIG_WINDOW uint64_t 0xB0000000 "Address of the PCI configuration window")
setting(PASSWORD_MULTIPLIER uint16_t 0x6C3B "Encodes the stored passwords; its high byte is not 0")
# SHA-256 digests of certificates whose private keys are public. Setup flags a key that holds one.
setting(TEST_CERTIFICATE_DIGEST1 ASCII
        "282e8130b7070f107aaecc25d3992ca4440270860b09088792a5075fab0d13f8"
        "The emulator's published test certificate")
setting(TEST_CERTIFICATE_DIGEST2 ASCII "" "A further one, or nothing")

# Firmware update
setting(UPDATE_MAX_UNPACKED_BYTES size_t "128 << 20" "How much the search of one image may unpack")
# A GUID out of an image selects a protocol to call, so only these are heeded.
setting(SECTION_DECODERS ASCII
        "EE4E5898-3914-4259-9D6E-DC7BD79403CF D42AE6BD-1352-4BFB-909A-CA72A6EAE889 A31280AD-481E-41B6-95E8-127F4C984779 FC1BCDB0-7D31-49AA-936A-A4600D9DD083"
        "The section-extraction protocols that may be called: LZMA, LZMA for x86, Huffman, CRC-32")
set(VORN_UPDATE_KEY ${CMAKE_BINARY_DIR}/update_key.pem CACHE FILEPATH
    "The private RSA-2048 key that signs update images; made if it does not exist")
setting(UPDATE_SERVER ASCII "update.vorn.example" "The production update server")
setting(SECOND_UPDATE_SERVER ASCII "factory.vorn.example" "The update server in factory test mode")
setting(INDEX_SERVER ASCII "index.vorn.example" "The host that GetIdxIPbyName resolves")
setting(INDEX_NAME ASCII "NOVAX-K310M-T" "The name of the board's index on the servers")
setting(PUBLIC_RESOLVER TEXT "192.0.2.53" "The name server under DHCP, and the last resort")
setting(SERVER_PATIENCE_SECONDS uint64_t 20 "How long the update server may stay silent")
setting(MAX_DOWNLOAD_SIZE size_t "64 << 20" "The largest archive, and image in it, that is taken")

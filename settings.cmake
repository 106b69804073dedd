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

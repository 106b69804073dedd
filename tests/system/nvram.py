"""The variable store in a machine's nvram.fd, as an operating system would see and set it."""

import struct
import uuid

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
STORED_RUNTIME = 7

FIRST_RECORD = 100
RECORD = struct.Struct("<HBxI28xII16s")  # mark, state, attributes, name size, data size, vendor
RECORD_MARK = 0x55AA
STATE_UNWRITTEN, STATE_LIVE, STATE_BEING_REPLACED, STATE_DELETED = 0xFF, 0x3F, 0x3E, 0x3C


class Nvram:
    """Read it at any time; write it only while the machine is off."""

    def __init__(self, path):
        self.path = path

    def scan(self):
        """The live records as {(name, vendor): (offset, attributes, value)}, and where they end."""
        store, records, offset = self.path.read_bytes(), {}, FIRST_RECORD
        while True:
            mark, state, attributes, name_size, size, vendor = RECORD.unpack_from(store, offset)
            if mark != RECORD_MARK:
                return records, offset
            if state == STATE_UNWRITTEN:  # The power went while the header was written.
                name_size = size = 0
            start = offset + RECORD.size + name_size
            if state in (STATE_LIVE, STATE_BEING_REPLACED):
                name = store[offset + RECORD.size : start - 2].decode("utf-16-le")
                key = name, str(uuid.UUID(bytes_le=vendor)).upper()
                records[key] = offset, attributes, store[start : start + size]
            offset = (start + size + 3) & ~3

    def all(self):
        return {key: value for key, (_, _, value) in self.scan()[0].items()}

    def get(self, name, vendor=None):
        """The value, or None. Without a vendor, any vendor's variable of that name."""
        matches = (
            value
            for (other, owner), value in self.all().items()
            if other == name and (vendor or owner).upper() == owner
        )
        return next(matches, None)

    def delete(self, name, vendor=GLOBAL):
        while record := self.scan()[0].get((name, vendor.upper())):
            self.patch(record[0] + 2, bytes([STATE_DELETED]))

    def set(self, name, value, vendor=GLOBAL, attributes=STORED_RUNTIME):
        self.delete(name, vendor)
        text, owner = (name + "\0").encode("utf-16-le"), uuid.UUID(vendor).bytes_le
        header = RECORD.pack(RECORD_MARK, STATE_LIVE, attributes, len(text), len(value), owner)
        self.patch(self.scan()[1], header + text + bytes(value))

    def patch(self, offset, data):
        with open(self.path, "r+b") as store:
            store.seek(offset)
            store.write(data)

"""A PPPoE access concentrator that hands the session's IPv4 to the kernel through a tun device.

usage: concentrator.py INTERFACE pap|chap ACCOUNT PASSWORD
"""

import fcntl
import hashlib
import os
import select
import socket
import struct
import subprocess
import sys

from scapy.layers.l2 import Ether
from scapy.layers.ppp import (PPP_CHAP, PPP_IPCP, PPP_LCP_Auth_Protocol_Option,
                              PPP_LCP_Configure, PPP_CHAP_ChallengeResponse, PPP_IPCP_Option_DNS1,
                              PPP_IPCP_Option_IPAddress, PPP_LCP_Echo, PPP_PAP_Request,
                              PPP_PAP_Response, PPPoE, PPPoED, PPPoED_Tags, PPPoETag)

OWN_ADDRESS, CLIENT_ADDRESS = "10.64.0.1", "10.64.0.2"
SESSION, CHALLENGE, MRU = 0x2A17, bytes(range(16)), 1492
DISCOVERY_TYPE, SESSION_TYPE = 0x8863, 0x8864
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
IPV4, IPCP, LCP, PAP, CHAP = 0x0021, 0x8021, 0xC021, 0xC023, 0xC223
REQUEST, ACK, NAK, REJECT, ECHO_REPLY = 1, 2, 3, 4, 10
SECONDARY_DNS = 131
PAYLOAD_OFFSET = 22


def open_tun():
    tun = os.open("/dev/net/tun", os.O_RDWR)
    set_interface, tun_without_header = 0x400454CA, 0x1001
    fcntl.ioctl(tun, set_interface, struct.pack("16sH22x", b"ppp", tun_without_header))
    # The MTU stays Ethernet's, as at a server far away: the client has to ask for smaller segments.
    for command in f"address add {OWN_ADDRESS} peer {CLIENT_ADDRESS} dev ppp", "link set ppp up":
        subprocess.run(["ip", *command.split()], check=True)
    return tun


class Concentrator:
    def __init__(self, interface, method, account, password):
        self.method, self.login = method, (account.encode(), password.encode())
        self.wire = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(3))
        self.wire.bind((interface, 0))
        self.tun = open_tun()
        self.header = None

    def send(self, protocol, packet):
        payload = struct.pack(">H", protocol) + bytes(packet)
        self.wire.send(self.header + struct.pack(">H", len(payload)) + payload)

    def discover(self, frame):
        request = frame[PPPoED]
        ether = Ether(dst=frame.src, src=self.wire.getsockname()[4], type=DISCOVERY_TYPE)
        if request.code == PADT:
            print("terminated", flush=True)
            return
        tags = request[PPPoED_Tags].tag_list
        if request.code == PADI:
            tags += [PPPoETag(tag_type=0x0102, tag_value=b"test"), PPPoETag(tag_type=0x0104, tag_value=bytes(64))]
            self.wire.send(bytes(ether / PPPoED(code=PADO) / PPPoED_Tags(tag_list=tags)))
        elif request.code == PADR and any(tag.tag_value == bytes(64) for tag in tags):
            self.wire.send(bytes(ether / PPPoED(code=PADS, sessionid=SESSION) / PPPoED_Tags(tag_list=tags)))
            ether.type = SESSION_TYPE
            self.header = bytes(ether / PPPoE(sessionid=SESSION))[:-2]

    def link_control(self, data):
        if data[0] == REQUEST:
            self.send(LCP, bytes([ACK]) + data[1:])
            wanted = {"auth_protocol": CHAP, "algorithm": 5} if self.method == "chap" else {"auth_protocol": PAP}
            self.send(LCP, PPP_LCP_Configure(code=REQUEST, id=1, options=[PPP_LCP_Auth_Protocol_Option(**wanted)]))
        elif data[0] == ACK and self.method == "chap":
            self.send(CHAP, PPP_CHAP_ChallengeResponse(code=1, id=9, value=CHALLENGE, optional_name=b"test"))
        elif data[0] == ECHO_REPLY:
            print("echo answered", flush=True)

    def log_in(self, protocol, data):
        if protocol == PAP:
            request = PPP_PAP_Request(data)
            accepted = (request.username, request.password) == self.login
            self.send(PAP, PPP_PAP_Response(code=2 if accepted else 3, id=request.id))
        else:
            response = PPP_CHAP_ChallengeResponse(data)
            digest = hashlib.md5(bytes([9]) + self.login[1] + CHALLENGE).digest()
            accepted = (response.optional_name, response.value) == (self.login[0], digest)
            self.send(CHAP, PPP_CHAP(code=3 if accepted else 4, id=9))
        if accepted:
            self.send(IPCP, PPP_IPCP(code=REQUEST, id=1, options=[PPP_IPCP_Option_IPAddress(data=OWN_ADDRESS)]))

    def assign_address(self, data):
        request = PPP_IPCP(data)
        if request.code != REQUEST:
            return
        wanted = [PPP_IPCP_Option_IPAddress(data=CLIENT_ADDRESS), PPP_IPCP_Option_DNS1(data=OWN_ADDRESS)]
        if unknown := [option for option in request.options if option.type == SECONDARY_DNS]:
            self.send(IPCP, PPP_IPCP(code=REJECT, id=request.id, options=unknown))
        elif data[4:] != b"".join(map(bytes, wanted)):
            self.send(IPCP, PPP_IPCP(code=NAK, id=request.id, options=wanted))
        else:
            self.send(IPCP, bytes([ACK]) + data[1:])
            self.send(LCP, PPP_LCP_Echo(code=9, id=2, magic_number=1))

    def receive(self, frame):
        ether_type, length, protocol = struct.unpack_from(">H4xHH", frame.ljust(PAYLOAD_OFFSET), 12)
        data = frame[PAYLOAD_OFFSET : PAYLOAD_OFFSET + length - 2]
        if ether_type == DISCOVERY_TYPE:
            self.discover(Ether(frame))
        elif ether_type != SESSION_TYPE:
            return
        elif protocol == IPV4:
            os.write(self.tun, data)
        elif protocol == LCP:
            self.link_control(data)
        elif protocol == IPCP:
            self.assign_address(data)
        else:
            self.log_in(protocol, data)

    def run(self):
        print("ready", flush=True)
        while True:
            for source in select.select([self.wire, self.tun], [], [])[0]:
                if source is self.wire:
                    self.receive(self.wire.recv(2048))
                elif (packet := os.read(self.tun, 2048))[0] >> 4 == 4 and len(packet) <= MRU and self.header:
                    self.send(IPV4, packet)


if __name__ == "__main__":
    Concentrator(*sys.argv[1:]).run()

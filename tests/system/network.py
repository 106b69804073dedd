"""A network of the machine's own: a namespace with a tap device and the peers that a test starts."""

import io
import os
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

import debian

PEERS = Path(__file__).parent / "peers"
GATEWAY, RESOLVER, SERVER = "10.0.5.1", "192.0.2.53", "198.51.100.80"
INDEX = "pub/VORN/idx/release/NOVAX-K310M-T.idx"

NGINX_CONFIGURATION = """
daemon off; master_process off; user root root; pid nginx.pid; error_log stderr;
events {}
http {
  access_log access.log; client_body_temp_path temp; fastcgi_temp_path temp;
  proxy_temp_path temp; scgi_temp_path temp; uwsgi_temp_path temp;
  server { listen 80; server_name update.vorn.example; root www; limit_rate RATE; }
}
"""


def archive(name, content, compression=6):
    with zipfile.ZipFile(file := io.BytesIO(), "w", zipfile.ZIP_DEFLATED, compresslevel=compression) as zipped:
        zipped.writestr(name, content)
    return file.getvalue()


def index(version):
    return (f"<version> 0700\r\n<release-date> 01/01/2018\r\n<path> /pub/old.zip\r\n"
            f"<version> {version:04}\r\n<release-date> 05/03/2026\r\n<path> \\pub\\NOVAX-{version:04}.zip\r\n").encode()


class Network:
    def __init__(self, machine):
        self.machine, self.folder = machine, machine.folder / "network"
        self.folder.mkdir()
        self.processes, self.enter = {}, []
        self.start("namespace", "unshare", "--map-root-user", "--net", "sh", "-c", "echo ready; exec sleep infinity")
        holder = str(self.processes["namespace"].pid)
        self.enter = ["nsenter", "--target", holder, "--user", "--net", "--preserve-credentials"]
        commands = f"""tuntap add tap mode tap
            address add {GATEWAY}/24 dev tap
            address add {RESOLVER} dev lo
            address add {SERVER} dev lo
            link set lo up
            link set tap up"""
        subprocess.run([*self.enter, "ip", "-batch", "-"], input=commands + "\n", text=True, check=True)
        machine.launcher = self.enter
        machine.options["network"] = "tap,ifname=tap,script=no,downscript=no"

    def start(self, name, *command, ready="ready"):
        self.stop(name)
        with open(self.folder / f"{name}.log", "w") as log:
            self.processes[name] = subprocess.Popen([*self.enter, *command], stdout=log, stderr=log, cwd=self.folder)

        def has_started():
            assert self.processes[name].poll() is None, self.log(name)
            return ready in self.log(name) if isinstance(ready, str) else ready()

        self.machine.wait_until(has_started, name)

    def stop(self, name):
        if process := self.processes.pop(name, None):
            process.kill()
            process.wait()

    def close(self):
        for name in reversed(list(self.processes)):
            self.stop(name)

    def log(self, name):
        return (self.folder / f"{name}.log").read_text()

    def serve_names(self, dhcp=True, dns=True):
        program = shutil.which("dnsmasq", path=os.defpath + ":/usr/sbin")
        options = ["--no-daemon", "--conf-file=", "--no-resolv", "--no-hosts", "--no-ping", "--leasefile-ro",
                   f"--port={53 if dns else 0}", f"--host-record=mirror.vorn.example,{SERVER}",
                   "--cname=update.vorn.example,mirror.vorn.example"]
        if dhcp:
            options.append("--dhcp-range=10.0.5.100,10.0.5.110")
        self.start("dnsmasq", program, *options, ready="started")

    def swallow_dns_queries(self):
        """Unlike a closed port, this does not even refuse them."""
        program = ("import signal, socket; port = socket.socket(type=socket.SOCK_DGRAM);"
                   "port.bind(('', 53)); print('ready', flush=True); signal.pause()")
        self.start("silent resolver", sys.executable, "-c", program)

    def publish(self, path, content):
        file = self.folder / "www" / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_bytes(content)

    def serve_files(self, bytes_per_second=0):
        (self.folder / "nginx.conf").write_text(NGINX_CONFIGURATION.replace("RATE", str(bytes_per_second)))
        self.start("web", debian.nginx(), "-p", self.folder, "-c", "nginx.conf", "-e", "stderr",
                   ready=(self.folder / "nginx.pid").exists)

    def serve_script(self):
        self.start("web", sys.executable, PEERS / "scripted_server.py", self.folder)

    def script(self, name, answer):
        (self.folder / name).write_bytes(answer)

    def serve_pppoe(self, method, account, password):
        self.start("concentrator", sys.executable, PEERS / "concentrator.py", "tap", method, account, password)

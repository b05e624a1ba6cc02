"""cimd as a process: starting and failing to, signals, crashes, hanging providers, and what an operator sees of it.

Test_Wild of the test providers does what its key Mode says: it crashes, waits, or lets those that wait go.
"""

import contextlib
import http.client
import os
import pty
import re
import resource
import select
import signal
import socket
import stat
import struct
import subprocess
import threading
import time

import pytest

from cimd_process import COUNT, MESSAGE, NAME, PARAMETER, PEER, START, TIMEOUT_SECONDS, Cimd, answer, is_instance
from test_wire import STORE


@pytest.fixture(autouse=True, scope="module")
def no_core_files():
    before = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (0, before[1]))
    yield
    resource.setrlimit(resource.RLIMIT_CORE, before)


@pytest.fixture
def start(build_dir):
    """Starts cimd on the test providers with options."""
    with contextlib.ExitStack() as running:
        yield lambda *options: running.enter_context(Cimd(build_dir, *START, *options))


@pytest.mark.parametrize("number", [signal.SIGTERM, signal.SIGINT])
def test_answers_and_stops_on_signals(start, number):
    cimd = start()
    assert is_instance(cimd.ask("good"))
    assert cimd.stop(number) == 0
    assert not cimd.is_listening()


@pytest.mark.parametrize("more", [(), ("--no-supervisor",)])
def test_ends_with_its_terminal_but_not_with_other_hangups(build_dir, more):
    words = [str(word) for word in (build_dir / "bin" / "cimd", *START, *more)]
    pid, terminal = pty.fork()
    if pid == 0:
        os.execv(words[0], words)
    watchdog = threading.Timer(TIMEOUT_SECONDS, os.kill, (pid, signal.SIGKILL))
    watchdog.start()
    said = b""
    while not (found := re.search(rb"listening on http://127\.0\.0\.1:(\d+)\r", said)):
        said += os.read(terminal, 1000)
    for _ in range(10):
        os.kill(pid, signal.SIGHUP)
        with contextlib.closing(http.client.HTTPConnection("127.0.0.1", int(found[1]), timeout=60)) as client:
            client.request("OPTIONS", "/cimom")
            assert client.getresponse().status == 200
    os.close(terminal)
    assert os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]) == 0
    watchdog.cancel()


def test_says_why_it_does_not_start(build_dir, tmp_path):
    broken = tmp_path / "broken"
    none = tmp_path / "none"
    broken.write_text("[Class]\n   provider\n")
    platforms = build_dir / "tests" / "agent" / "program"
    bad = tmp_path / "bad.json"
    with socket.create_server(("127.0.0.1", 0)) as taken:
        port = taken.getsockname()[1]
        for options, fault in [
                (["--port", port], f"--port: cannot listen on http://127.0.0.1:{port}: bind: Address already"),
                (["--listen", "switch"], '--listen: cannot listen on "switch": not an IPv4 or IPv6 address'),
                (["--port", "x"], '--port: "x" is not a port number'),
                (["--repository", none], f"--repository: {none}"),
                (["--repository", broken], f"--repository: {broken}:"),
                (["--registration", none], f"--registration: {none}"),
                (["--registration", broken], f"--registration: {broken}:2"),
                (["--indication-ca", broken], f"--indication-ca: {broken}: holds no certificate in PEM form"),
                (["--indication-ca", none, "--indication-insecure"],
                 "--indication-insecure: --indication-ca says the opposite"),
                (["--spool-directory", none], f"--spool-directory: cannot create a file in {none}: No such file"),
                (["--trace-xml", tmp_path], f"--trace-xml: cannot open {tmp_path}: Is a directory"),
                (["--provider-dir", tmp_path, "--scenario", bad],
                 f"--scenario: {bad}: cannot load {tmp_path}/libvraxplatform.so: "),
                (["--provider-dir", platforms / "without", "--scenario", bad],
                 f"--scenario: {bad}: {platforms}/without/libvraxplatform.so is not a simulated switch"),
                (["--provider-dir", platforms / "with", "--scenario", bad],
                 f"--scenario: {bad}: {bad}:3: ports: a number was expected"),
                (["--provider-dir", platforms / "with", "--state", bad],
                 f"--state: {bad}: {platforms}/with/libvraxplatform.so is not a simulated switch: it lacks vraxsim_keep")]:
            cimd = Cimd(build_dir, *START, *options)
            assert cimd.read_line().startswith("cimd: " + fault)
            assert cimd.process.wait() == 2, fault
            cimd.__exit__()


def test_says_when_it_may_not_open_enough_files(build_dir):
    def warnings(*options):
        run = subprocess.run(["prlimit", "--nofile=100:200", build_dir / "bin" / "cimd", "--config", "", "--registration", "none", *options],
                             capture_output=True, text=True)
        return [line for line in run.stderr.splitlines() if "RLIMIT_NOFILE" in line]
    assert "--max-connections 1000 and --max-enumerations 32 may need 2096 open files; the system allows 200" in warnings(
        "--max-connections", "1000")[0]
    assert not warnings("--max-connections", "50"), "the limit was raised"


def test_explains_itself(build_dir):
    shipped = build_dir / "etc" / "cimd" / "cimd.conf"
    for options, first in [(["--help"], "NAME"), (["--version"], "cimd "), (["--sample-config"], shipped.read_text()),
                           (["--config", shipped, "--check-config", *STORE], f"cimd: {shipped} is in order")]:
        run = subprocess.run([build_dir / "bin" / "cimd", *options], capture_output=True, text=True, check=True)
        assert run.stdout.startswith(first)


def test_checks_the_files_that_the_configuration_names(build_dir, tmp_path):
    conf = tmp_path / "cimd.conf"
    conf.write_text('password-file = "users"\ncertificate = "cert.pem"\nprivate-key = "key.pem"\nregistration = "reg"\n'
                    'scenario = "fabric.json"\nstate = "none/state"\ntrace-xml = "none/trace"\nprovider-dir = "cimd.conf"\n')
    run = subprocess.run([build_dir / "bin" / "cimd", "--check-config", "--config", conf, *STORE[:2], "--indication-ca", conf],
                         capture_output=True, text=True)
    faults = [f"{conf}:2: certificate: {tmp_path}/cert.pem: ", f"{conf}:1: password-file: {tmp_path}/users: ",
              f"--indication-ca: {conf}: holds no cert", f"{conf}:4: registration: {tmp_path}/reg: ",
              f"{conf}:8: provider-dir: {conf}/.: Not a directory", f"{conf}:5: scenario: {tmp_path}/fabric.json: No such file",
              f"{conf}:6: state: {tmp_path}/none: No such file", f"{conf}:7: trace-xml: {tmp_path}/none: No such file"]
    lines = run.stderr.splitlines()
    assert run.returncode == 2 and len(lines) == len(faults)
    assert all(line.startswith("cimd: " + fault) for line, fault in zip(lines, faults)), lines


def test_checks_who_could_use_the_addresses(build_dir):
    def checked(*more):
        return subprocess.run([build_dir / "bin" / "cimd", "--check-config", "--config", "", *STORE, "--listen", "0.0.0.0", "--metrics-port", "0",
                               "--metrics-listen", "0.0.0.0", *more], capture_output=True, text=True)
    run = checked()
    assert run.returncode == 2
    assert run.stderr.splitlines() == [f"cimd: --{option}: 0.0.0.0 is not for this machine alone: --password-file is needed, "
                                       "or --no-authentication" for option in ("listen", "metrics-listen")]
    assert checked("--no-authentication").returncode == 0


def test_a_hangup_takes_the_log_level_of_the_file_and_nothing_else(start, tmp_path):
    conf = tmp_path / "cimd.conf"
    conf.touch()
    cimd = start("--config", conf)
    for text, said in [
            ('log-level = "info"\n', ["SIGHUP: the log level is info"]),
            ('log-level = "loud"\nprot = 1\n', [f'{conf}:1: log-level: "loud" is not', f"{conf}:2: prot: there is no such key"]),
            ('max-workers = 3\nlog-level = "info"\n', [f"{conf}:1: max-workers: another value than at the start"])]:
        conf.write_text(text)
        cimd.process.send_signal(signal.SIGHUP)
        for line in said:
            cimd.read_until(line)
        assert is_instance(cimd.ask("good"))
        cimd.read_until("info cim: GetInstance Test_Wild")
    assert cimd.ask("segv") == ""
    cimd.read_until("starting again")
    assert is_instance(cimd.ask("good"))
    cimd.read_until("info cim: GetInstance Test_Wild")  # the next process has the level, too
    assert cimd.stop() == 0


def test_lets_as_many_clients_wait_as_the_backlog_holds(start):
    cimd = start("--max-connections", "1", "--max-backlog", "3", "--max-operation-seconds", "5")
    served = cimd.send_get("waits")
    state = ""
    while "1 answer" not in state:  # from then on it keeps its place
        cimd.process.send_signal(signal.SIGUSR1)
        state = cimd.read_line() if "connections: 1 of 1 from" in cimd.read_until("connections: ") else ""
    # A connection is made as soon as the kernel has a place for it, accepted or not; it grants one more.
    waiting = [socket.create_connection(("127.0.0.1", cimd.port), TIMEOUT_SECONDS) for _ in range(4)]
    with pytest.raises(TimeoutError):
        socket.create_connection(("127.0.0.1", cimd.port), 0.3)
    for connection in [*waiting, served]:
        connection.close()
    assert is_instance(cimd.ask("good"))


def test_a_crash_is_reported_and_the_next_request_served(start):
    cimd = start()
    for mode, end, culprits in [
            ("segv", " was ended by SIGSEGV after ", 1), ("abort", " was ended by SIGABRT after ", 1),
            ("thread throws", " was ended by SIGABRT after ", 0),
            ("exit", " ended by itself with exit status 7 after ", 0)]:
        waiting = cimd.leave_waiting()
        assert cimd.ask(mode) == ""
        assert answer(waiting) == ""
        assert is_instance(cimd.ask("good")), mode
        line = cimd.read_until("serving process")
        assert end in line and "requests in flight: 2" in line
        requests = [cimd.read_line() for _ in range(2)]
        assert all("GetInstance Test_Wild: 127.0.0.1:" in request for request in requests)
        assert sum("crashed here" in request for request in requests) == culprits, mode
    assert cimd.stop() == 0


def test_the_next_process_starts_after_a_pause_that_grows(start):
    cimd = start()
    for pause in ["0.100 s", "0.200 s", "0.400 s", "0.800 s"]:
        assert cimd.ask("segv") == ""
        cimd.read_until("starting again in " + pause)
        waiting = cimd.send("GetInstance", PARAMETER.format("InstanceName", NAME.format("Test_Wild", "good")))
        assert is_instance(answer(waiting)), "who comes meanwhile is served"
    assert cimd.ask("segv") == ""
    cimd.read_until("starting again in 1.600 s")
    assert cimd.stop() == 0, "also during a pause"
    assert not cimd.is_listening()


def test_without_supervisor_a_crash_is_the_end(start):
    cimd = start("--no-supervisor")
    assert cimd.ask("segv") == ""
    assert cimd.process.wait() == -signal.SIGSEGV


@pytest.mark.parametrize("told, options, status, said", [
    ("", [], 0, ["indications start", "indications stop"]),
    ("fail", [], 0, ["indications start", "libcimd_test_sending.so: vrax_start_indications failed with 7"]),
    ("hang", ["--max-stop-seconds", "0"], 1, ["indications start", "indications stop", "indications did not stop in time"]),
    ("", ["--no-supervisor", "--indication-ca"], 0, ["ca.pem", "indications stop"])])
def test_libraries_start_and_stop_their_indications(start, tmp_path, monkeypatch, told, options, status, said):
    registration = tmp_path / "sending.reg"
    registration.write_text("[Test_Widget]\nprovider: Store\nlocation: cimd_test_providers\ntype: instance\n"
                            "namespace: root/test\n[Test_Gadget]\nprovider: None\nlocation: cimd_test_sending\n"
                            "type: instance\nnamespace: root/test\n")
    monkeypatch.setenv("TEST_INDICATIONS", told)
    if "--indication-ca" in options:
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=ca", "-keyout",
                        tmp_path / "ca.key", "-out", tmp_path / "ca.pem"], check=True, capture_output=True)
        options = [*options, tmp_path / "ca.pem"]
    cimd = start("--registration", registration, *options)
    assert cimd.stop() == status
    lines = [*cimd.skipped, *cimd.process.stdout]
    found = [line for line in lines if "indications" in line or "ca.pem" in line]
    assert len(found) == len(said)
    assert all(text in line for text, line in zip(said, found)), found


@pytest.mark.parametrize("more", [(), ("--no-supervisor",)])
def test_tells_the_service_manager_how_it_is(start, tmp_path, monkeypatch, more):
    monkeypatch.setenv("NOTIFY_SOCKET", str(tmp_path / "notify"))
    with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as manager:
        manager.bind(str(tmp_path / "notify"))
        manager.setsockopt(socket.SOL_SOCKET, socket.SO_PASSCRED, 1)
        manager.settimeout(TIMEOUT_SECONDS)

        def told():
            message, credentials, _, _ = manager.recvmsg(4096, socket.CMSG_SPACE(12))
            assert struct.unpack("3i", credentials[0][2])[0] == cimd.process.pid, "the process that was started says it"
            return dict(line.split("=", 1) for line in message.decode().splitlines())
        cimd = start(*more)
        ready = {"READY": "1", "STATUS": f"listening on http://127.0.0.1:{cimd.port}"}
        assert told() == ready
        cimd.process.send_signal(signal.SIGHUP)
        reloading = told()
        assert reloading["RELOADING"] == "1" and 0 < int(reloading["MONOTONIC_USEC"]) <= time.monotonic_ns() // 1000
        assert told() == ready
        if not more:
            assert cimd.ask("segv") == ""
            assert told() == ready, "again, by the next serving process"
        assert cimd.stop() == 0
        assert told()["STOPPING"] == "1"


def test_lists_providers_at_the_control_socket(start, build_dir, tmp_path):
    path = tmp_path / "control"
    conf = tmp_path / "cimd.conf"
    conf.write_text('control-socket = "control"\n')

    def listed():
        run = subprocess.run([build_dir / "bin" / "cimd", "--list-providers", "--config", conf], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

    def row_of(class_name):
        return next(line.split(maxsplit=1)[1] for line in listed()[1].splitlines() if line.startswith(class_name + " "))
    stale = socket.socket(socket.AF_UNIX)
    stale.bind(str(path))  # nobody listens at it
    stale.close()
    cimd = start("--config", conf)
    assert stat.S_IMODE(path.stat().st_mode) == 0o600
    assert re.fullmatch(r"instance(, method)? +0 +0 +\S+/lib/cimd/libcimd_test_providers\.so +not loaded", row_of("Test_Wild"))
    assert is_instance(cimd.ask("good"))
    cimd.ask("none such")
    assert re.fullmatch(r"instance(, method)? +2 +1 +\S+ +loaded", row_of("Test_Wild"))
    with pytest.raises(AssertionError, match=f"{conf}:1: control-socket: {path}: another process listens there"):
        start("--config", conf)

    def said_to(*words):
        with socket.socket(socket.AF_UNIX) as client:
            client.settimeout(TIMEOUT_SECONDS)
            client.connect(str(path))
            for word in words:
                client.sendall(word)
            with contextlib.suppress(ConnectionError):
                return client.recv(1000)
            return b""
    assert said_to(b"list-", b"users\n") == b"there is no such command; there are: list-providers\n"
    assert said_to(b"x" * 10000) == b"", "too long"
    assert said_to(b"list-providers") == b"", "not ended in time"
    assert cimd.ask("segv") == ""
    assert re.fullmatch(r"instance(, method)? +0 +0 +\S+ +not loaded", row_of("Test_Wild")), "waits for the next process"
    assert cimd.stop() == 0
    assert not path.exists()
    status, text = listed()
    assert status == 2 and f"{conf}:1: control-socket: {path}: cannot ask cimd: No such file" in text
    path.write_text("")
    with pytest.raises(AssertionError, match="there is something else in the socket's place"):
        start("--config", conf)


# The grace ends by itself, or the second signal ends it.
@pytest.mark.parametrize("grace, signals", [("0", [signal.SIGTERM]), ("3600", [signal.SIGTERM, signal.SIGINT])])
def test_stops_while_a_request_hangs(start, grace, signals):
    cimd = start("--max-stop-seconds", grace)
    waiting = cimd.leave_waiting()
    assert cimd.stop(*signals) == 1
    assert answer(waiting) == ""
    assert not cimd.is_listening()


def test_nothing_is_left_when_the_supervisor_is_killed(start):
    cimd = start()
    assert cimd.stop(signal.SIGKILL) == -signal.SIGKILL
    assert select.select([cimd.process.stdout], [], [], TIMEOUT_SECONDS)[0]
    assert cimd.process.stdout.read() == "", "its end: no process has the pipe"
    assert not cimd.is_listening()


def test_an_operation_that_hangs_is_an_error_and_its_thread_replaced(start):
    cimd = start("--max-operation-seconds", "1", "--max-workers", "1")
    for _ in range(2):
        assert '<ERROR CODE="1" DESCRIPTION="GetInstance of Test_Wild did not finish within 1 s"' in cimd.ask("waits")
    assert is_instance(cimd.ask("opens the gate"))
    assert is_instance(cimd.ask("good"))
    assert cimd.stop() == 0


def test_too_many_that_hang_end_the_process(start):
    cimd = start("--max-operation-seconds", "1", "--max-hung-workers", "0")
    cimd.ask("waits")
    assert is_instance(cimd.ask("good"))
    cimd.read_until(": did not finish within 1 s; its provider may hang")
    cimd.read_until("more than 0 operations hang in their providers; ending the process")
    assert "GetInstance Test_Wild" in cimd.read_line()
    cimd.read_until("ended by itself with exit status 4")
    assert cimd.stop() == 0


def test_every_request_has_a_line(start):
    cimd = start("--log-level", "info")
    for mode, class_name, line in [
            ("good", "Test_Wild",
             rf" info cim: GetInstance Test_Wild: {PEER} as -: ok \(\d+ us, 1 result, \d{{3}} bytes\)$"),
            ("none such", "Test_Wild",
             rf" info cim: GetInstance Test_Wild: {PEER} as -: CIM_ERR_NOT_FOUND: .* \(\d+ us, 0 results, \d+ bytes\)$"),
            ("throws", "Test_Faulty", " warning cim: GetInstance Test_Faulty: .* CIM_ERR_FAILED: .*out of luck"),
            ("x" * 50000, "c" * 50000, r" cim: GetInstance c{128}\.\.\.: ")]:
        cimd.ask(mode, class_name)
        said = cimd.read_line()
        assert re.search(line, said)
        assert len(said) < 1000


def test_counters_are_shown_on_demand_and_at_stop(start):
    cimd = start("--log-level", "info")
    for mode, class_name in [("good", "Test_Wild"), ("none such", "Test_Wild"), ("good", "Made_Up")]:
        cimd.ask(mode, class_name)
    waiting = cimd.leave_waiting()
    cimd.process.send_signal(signal.SIGUSR1)
    cimd.read_until("notice counters: CLASS")
    assert re.search(r"Test_Wild +GetInstance +3 +1 +\d+ +\d+ +2 +\d+$", cimd.read_until("Test_Wild"))
    assert re.search(r"\(unknown\) +GetInstance +1 +1 ", cimd.read_line())
    cimd.read_until("requests in flight: 1")
    assert re.search(rf"GetInstance Test_Wild: {PEER}: in flight for ", cimd.read_line())

    cimd.ask("opens the gate")
    assert is_instance(answer(waiting))
    assert cimd.stop() == 0
    cimd.read_until("stopping")
    last = cimd.read_until("info counters: Test_Wild")
    assert re.search(r"info counters: Test_Wild +GetInstance +5 +1 ", last)


def test_the_trace_holds_bodies_and_nothing_else(start, tmp_path):
    file = tmp_path / "trace"
    cimd = start("--trace-xml", file)
    secret = {"Authorization": "Basic c2VjcmV0OnNlY3JldA=="}
    parameters = PARAMETER.format("InstanceName", NAME.format("Test_Wild", "good"))
    answered = answer(cimd.send("GetInstance", parameters, secret))
    assert is_instance(answered)
    answer(cimd.send("GetInstance", "<nonsense"))
    assert cimd.stop() == 0
    trace = file.read_text()
    body = MESSAGE.format("GetInstance", parameters)
    assert re.match(rf"--- \S+Z request from {PEER}: {len(body)} bytes\n", trace)
    assert f" bytes\n{body}\n--- " in trace and f" bytes\n{answered}\n--- " in trace
    assert "<nonsense" in trace
    assert "c2VjcmV0" not in trace
    assert stat.S_IMODE(file.stat().st_mode) == 0o600


def test_a_million_instances_or_bytes_do_not_stay_in_memory(start, build_dir):
    program = (build_dir / "bin" / "cimd").read_bytes()
    is_plain = b"__asan_init" not in program and b"__tsan_init" not in program  # sanitizers keep what was freed
    cimd = start("--no-supervisor", "--max-operation-seconds", "3600")

    def peak_kib():
        with open(f"/proc/{cimd.process.pid}/status", encoding="ascii") as status:
            return int(re.search(r"VmHWM:\s+(\d+)", status.read())[1])

    for count in [1000, 1_000_000 if is_plain else 100_000]:
        before = peak_kib()
        answer(cimd.send("ModifyInstance", PARAMETER.format("ModifiedInstance", COUNT.format(count))))
        response = cimd.send("EnumerateInstances", PARAMETER.format("ClassName", "<CLASSNAME NAME='Test_Wild'/>"))
        found, rest, tag = 0, b"", b"<VALUE.NAMEDINSTANCE>"
        with contextlib.closing(response):
            body = response.getresponse()
            while part := body.read(1 << 16):
                rest += part
                found += rest.count(tag)
                rest = rest.rpartition(tag)[2][1 - len(tag):]  # it may be parted between two pieces
        assert found == count
    assert not is_plain or peak_kib() < before + 8 * 1024

    before = peak_kib()
    image = "<PROPERTY.ARRAY NAME='Image' TYPE='uint8'><VALUE.ARRAY>" + "<VALUE>123</VALUE>" * 1_000_000
    instance = f"<INSTANCE CLASSNAME='Test_Wild'>{image}</VALUE.ARRAY></PROPERTY.ARRAY></INSTANCE>"
    assert "Image" in answer(cimd.send("CreateInstance", PARAMETER.format("NewInstance", instance)))
    assert not is_plain or peak_kib() < before + 6 * 1024
    assert cimd.stop() == 0

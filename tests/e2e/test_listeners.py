"""Indications as pywbem's listener receives them, over HTTP and HTTPS."""

import contextlib
import os
import queue
import socket
import subprocess

import pytest
import pywbem

from test_tls import make_certificate

TIMEOUT_SECONDS = 60


@pytest.fixture(scope="module")
def program(build_dir):
    path = build_dir / "bin" / "send_indications"
    if not path.exists():
        pytest.skip("a build without libcurl")
    return path


@contextlib.contextmanager
def listening(**options):
    """A listener's port, and a queue of what arrives."""
    with socket.create_server(("127.0.0.1", 0)) as free:
        port = free.getsockname()[1]
    arrived = queue.Queue()
    key = "https_port" if options else "http_port"
    listener = pywbem.WBEMListener("127.0.0.1", **{key: port}, **options)
    listener.add_callback(lambda indication, host: arrived.put(indication))
    listener.start()
    try:
        yield port, arrived
    finally:
        listener.stop()


def send(program, url, **environment):
    """What the program says of it."""
    run = subprocess.run([program, url], env={**os.environ, **environment}, capture_output=True, text=True,
                         timeout=TIMEOUT_SECONDS, check=True)
    return run.stderr


def test_everything_arrives_in_order(program):
    with listening() as (port, arrived):
        assert send(program, f"http://127.0.0.1:{port}") == ""
        modification, everything, *alerts = [arrived.get(timeout=TIMEOUT_SECONDS) for _ in range(5)]
    assert modification.classname == "CIM_InstModification"
    name = 'café <1> & "2"'
    assert modification["IndicationIdentifier"] == "VRAX:" + name
    assert modification["IndicationTime"] == pywbem.CIMDateTime("20260314015926.535897+060")
    for end, status in [("SourceInstance", 10), ("PreviousInstance", 2)]:
        assert modification.properties[end].embedded_object == "object"
        assert modification[end].classname == "CIM_ComputerSystem"
        assert modification[end]["Name"] == name
        assert modification[end]["OperationalStatus"] == [status]
    assert everything["DefaultUint64"] == 2**64 - 1 and everything.properties["DefaultUint64"].type == "uint64"
    assert everything["DefaultReal64"] == 1.0e300
    assert everything["DefaultString"] == 'a "quoted" \\ line\n??/1'
    assert everything["Embedded"].classname == "Demo_Limits" and everything["Embedded"]["Low"] == -5
    assert everything.properties["Embedded"].embedded_object == "instance"
    assert [alert["MessageID"] for alert in alerts] == ["first", "second", "third"]


def test_a_listener_proves_itself(program, tmp_path):
    certificate, key = make_certificate(tmp_path, "listener")
    with listening(certfile=str(certificate), keyfile=str(key)) as (port, arrived):
        said = send(program, f"https://user:secret@127.0.0.1:{port}")
        assert f"Indications for https://...@127.0.0.1:{port} lost: 5 left at the end" in said
        assert "certificate" in said and "secret" not in said
        assert arrived.empty()
        for trust in [{"VRAX_INDICATION_CA": str(certificate)}, {"VRAX_INDICATION_INSECURE": "1"}]:
            assert send(program, f"https://127.0.0.1:{port}", **trust) == ""
            assert [arrived.get(timeout=TIMEOUT_SECONDS).classname for _ in range(5)][0] == "CIM_InstModification"

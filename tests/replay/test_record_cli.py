"""zenka record, zenka export --csv and zenka.read_capture on the same file:
recorded from a kvexsim child, the CSV rows and the Python records agree
member by member, a cut last quote is dropped, and mistakes are told plainly.
"""
import csv
import io
import json
import os
import select
import subprocess

import pytest

from zenka.capture import FIELDS, capture_info, read_capture

TIMEOUT = 30


@pytest.fixture(scope="module")
def sim():
    proc = subprocess.Popen([os.environ["ZENKA_KVEXSIM"], "--trade-port", "0", "--quote-port",
                             "0", "--tick-ms", "5", "--trading-day", "2025-03-12"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        ready, _, _ = select.select([proc.stdout], [], [], TIMEOUT)
        assert ready, "kvexsim printed no address"
        parts = dict(p.split("=", 1) for p in proc.stdout.readline().decode().split())
        yield "tcp://" + parts["quote"]
    finally:
        proc.terminate()
        proc.wait(TIMEOUT)


def zenka(*args):
    return subprocess.run([os.environ["ZENKA_CLI"], *args], capture_output=True, text=True,
                          timeout=TIMEOUT)


@pytest.fixture(scope="module")
def capture(sim, tmp_path_factory):
    path = str(tmp_path_factory.mktemp("rec") / "two.cap")
    r = zenka("--md-front", sim, "--user", "10001", "--password", "123456", "record", "rb2505",
              "cu2505", "--out", path, "--duration", "1")
    assert r.returncode == 0, r.stderr
    assert r.stdout.startswith("recorded ")
    return path, int(r.stdout.split()[1])


def test_record_writes_every_quote_with_its_header(capture):
    path, count = capture
    info = capture_info(path)
    assert info["version"] == 1
    assert info["trading_day"] == "20250312"
    assert info["instruments"] == ["rb2505", "cu2505"]
    assert info["quotes"] == count > 20
    assert info["trailing_bytes"] == 0
    quotes = read_capture(path)
    assert {q.InstrumentID for q in quotes} == {"rb2505", "cu2505"}
    times = [q.ReceiveTimeNs for q in quotes]
    assert times == sorted(times) and times[0] >= info["started_ns"]


def test_export_csv_matches_read_capture(capture):
    path, count = capture
    r = zenka("export", path, "--csv")
    assert r.returncode == 0, r.stderr
    rows = list(csv.reader(io.StringIO(r.stdout)))
    assert tuple(rows[0]) == FIELDS
    quotes = read_capture(path)
    assert len(rows) - 1 == len(quotes) == count
    for row, q in zip(rows[1:], quotes):
        for name, text in zip(FIELDS, row):
            want = getattr(q, name)
            got = type(want)(text) if not isinstance(want, str) else text
            assert got == want, (name, text, want)


def test_export_to_a_file_writes_what_standard_output_gets(capture, tmp_path):
    path, _ = capture
    out = tmp_path / "quotes.csv"
    r = zenka("export", path, "--csv", "--out", str(out))
    assert r.returncode == 0 and r.stdout == "", r.stderr
    assert out.read_text() == zenka("export", path, "--csv").stdout


def test_record_json_summary(sim, tmp_path):
    path = str(tmp_path / "j.cap")
    r = zenka("--json", "--md-front", sim, "--user", "10001", "--password", "123456", "record",
              "rb2505", "--out", path, "--duration", "0.3")
    assert r.returncode == 0, r.stderr
    done = json.loads(r.stdout)
    assert done == {"recorded": capture_info(path)["quotes"], "file": path,
                    "TradingDay": "20250312"}


def test_cut_last_quote_is_dropped(capture, tmp_path):
    path, count = capture
    cut = str(tmp_path / "cut.cap")
    with open(path, "rb") as f:
        data = f.read()
    with open(cut, "wb") as f:
        f.write(data[:-100])
    quotes = read_capture(cut)
    assert quotes == read_capture(path)[:-1]
    assert capture_info(cut)["trailing_bytes"] == 360 - 100
    r = zenka("export", cut, "--csv")
    assert r.returncode == 0 and len(r.stdout.splitlines()) == count  # header + count - 1
    assert "bytes after the last whole quote ignored" in r.stderr


def test_frame(capture):
    pandas = pytest.importorskip("pandas")
    path, count = capture
    frame = read_capture(path, frame=True)
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == list(FIELDS) and len(frame) == count


@pytest.mark.parametrize("args,status,says", [
    (["record", "rb2505"], 2, "record needs --out FILE"),
    (["record", "--out", "x.cap"], 2, "at least one INSTRUMENT"),
    (["export", "/nonexistent/x.cap", "--csv"], 1, "cannot open /nonexistent/x.cap"),
    (["export", "/etc/hostname", "--csv"], 1, "not a capture file"),
    (["export", "x.cap"], 2, "--csv"),
    (["export", "x.cap", "--csv", "--out"], 2, "--out takes a FILE"),
    (["record", "rb2505", "--out"], 2, "--out takes a FILE"),
    (["orders", "--csv"], 2, "--out and --csv go with record and export"),
])
def test_mistakes_are_told(args, status, says):
    r = zenka("--user", "10001", *args)
    assert r.returncode == status, r.stderr
    assert says in r.stderr


def test_read_capture_refuses_other_files(tmp_path):
    bad = tmp_path / "bad.cap"
    bad.write_bytes(b"not a capture file at all, just some text here......")
    with pytest.raises(ValueError, match="not a capture file"):
        read_capture(str(bad))

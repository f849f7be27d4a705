#!/usr/bin/python3
"""The far end of the spreadsheet link: a small server on a local socket that carries out the
spreadsheet macro commands of the export on a live LibreOffice Calc document.

It is started by the link (src/export/calc/calcbridgelink.cpp) when nothing listens on the
socket, and starts LibreOffice itself, with a user profile folder of its own so that a user's
running LibreOffice is neither taken over nor changed, when no LibreOffice of that profile
listens on its pipe. Run it with the system interpreter, which Debian's python3-uno serves:

    /usr/bin/python3 vrzt_calc_bridge.py --socket PATH --profile DIR [--visible]
    /usr/bin/python3 vrzt_calc_bridge.py --socket PATH --stop

The conversation is one JSON object a line each way, in UTF-8:

    {"op": "open", "service": "Excel", "topic": "System", "program": "/usr/bin/soffice"}
    {"op": "exec", "cmd": "[FORMULA(\"Smith\", \"R2C1\")]", "wait": false}
    {"op": "request", "item": "Status"}
    {"op": "quit"}

Every request gets one reply, in order: {"ok": true} or {"ok": false, "error": TEXT}, and for a
request {"data": TEXT} or {"data": null}. An exec without waiting is answered once its text has
been read and queued; one with waiting once it has run. A queued command that fails when it
runs is told afterwards: {"op": "refused", "cmd": TEXT, "error": TEXT}. The item "Status" is
"Ready" when nothing is queued or running, else "Busy N" with N the commands done so far.

Commands (several may follow one another in one text, each in brackets):
    NEW(1)                          a new spreadsheet document, which becomes the active one
    WORKBOOK.INSERT(1)              a new sheet before the active one, which becomes active
    WORKBOOK.SELECT("[book]sheet")  the named document and sheet become active; a document or
                                    sheet not known by that name is the active one, which takes
                                    the name (how a new workbook and its new sheet are named)
    FORMULA(value[, "RrCc"])        the value into the cell, else into the active cell
    SELECT("R[1]C") SELECT("R2C3")  moves the active cell (relative or absolute R1C1)
    SAVE.AS("file")                 saves the active document (.ods, .xlsx, .xls, .csv)
    FILE.CLOSE(FALSE)               closes the active document without saving it

A FORMULA value in double quotes (a doubled quote inside stands for one) is written as a text
cell, a bare number as a number cell; nothing is ever read as a formula, so no data text can
run one. Since a number may carry a decimal comma ("2,5000"), the address is taken from the
end of the argument list and the value from the rest.
"""

import argparse
import fcntl
import glob
import hashlib
import json
import os
import queue
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

# --- Command texts (no LibreOffice needed: the tests read them alone) -------------------------


class Refused(Exception):
    """A command the bridge does not carry out; the text says why."""


class Text(str):
    """An argument given in double quotes."""


class Bare(str):
    """An argument given without quotes, blanks around it removed."""


def split_commands(text):
    """The commands of an execute text: [(NAME, raw argument text or None), ...]."""
    commands = []
    i = 0
    n = len(text)
    while i < n:
        if text[i].isspace():
            i += 1
            continue
        if text[i] != "[":
            raise Refused("a command starts with \"[\"")
        j = i + 1
        name_end = j
        while name_end < n and (text[name_end].isalnum() or text[name_end] in "._"):
            name_end += 1
        name = text[j:name_end].upper()
        if not name:
            raise Refused("a command has a name")
        k = name_end
        args = None
        if k < n and text[k] == "(":
            k += 1
            start = k
            in_quotes = False
            while k < n:
                c = text[k]
                if in_quotes:
                    if c == '"':
                        if k + 1 < n and text[k + 1] == '"':
                            k += 1
                        else:
                            in_quotes = False
                elif c == '"':
                    in_quotes = True
                elif c == ")":
                    break
                k += 1
            if k >= n:
                raise Refused("an argument list ends with \")\"")
            args = text[start:k]
            k += 1
        if k >= n or text[k] != "]":
            raise Refused("a command ends with \"]\"")
        commands.append((name, args))
        i = k + 1
    if not commands:
        raise Refused("no command")
    return commands


def split_arguments(raw):
    """Arguments at the top level of an argument text, each a Text or a Bare."""
    if raw is None or raw.strip() == "":
        return []
    args = []
    i = 0
    n = len(raw)
    while True:
        while i < n and raw[i].isspace():
            i += 1
        if i < n and raw[i] == '"':
            value = []
            i += 1
            while True:
                if i >= n:
                    raise Refused("a text in quotes ends with a quote")
                if raw[i] == '"':
                    if i + 1 < n and raw[i + 1] == '"':
                        value.append('"')
                        i += 2
                        continue
                    i += 1
                    break
                value.append(raw[i])
                i += 1
            while i < n and raw[i].isspace():
                i += 1
            args.append(Text("".join(value)))
        else:
            start = i
            while i < n and raw[i] != ",":
                if raw[i] == '"':
                    raise Refused("a quote inside a bare argument")
                i += 1
            args.append(Bare(raw[start:i].strip()))
        if i >= n:
            return args
        if raw[i] != ",":
            raise Refused("arguments are separated by \",\"")
        i += 1


_NUMBER = re.compile(r"^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?$")
_ADDRESS = re.compile(r"^R(\d+)C(\d+)$", re.IGNORECASE)
_REFERENCE = re.compile(r"^R(\[-?\d+\]|\d+)?C(\[-?\d+\]|\d+)?$", re.IGNORECASE)


def parse_number(text):
    if not _NUMBER.match(text):
        raise Refused("%s is neither a text in quotes nor a number" % text)
    return float(text.replace(",", "."))


def parse_formula(raw):
    """FORMULA's value and address: (value, (row, column) counted from 1, or None). The value
    is a str for a text cell and a float for a number cell."""
    args = split_arguments(raw)
    if not args:
        raise Refused("FORMULA needs a value")
    address = None
    last = args[-1]
    if len(args) >= 2 and isinstance(last, Text) and _ADDRESS.match(last):
        m = _ADDRESS.match(last)
        address = (int(m.group(1)), int(m.group(2)))
        if address[0] < 1 or address[1] < 1:
            raise Refused("rows and columns count from 1")
        args = args[:-1]
    if len(args) == 1 and isinstance(args[0], Text):
        return str(args[0]), address
    if all(isinstance(a, Bare) for a in args):
        # The decimal comma of a number splits it into two arguments: put them together.
        return parse_number(",".join(args)), address
    raise Refused("FORMULA takes one text in quotes or one number, and an address")


def parse_reference(text, row, column):
    """The cell an R1C1 reference names from the active cell (row, column)."""
    m = _REFERENCE.match(text)
    if not m:
        raise Refused("%s is not an R1C1 reference" % text)

    def part(p, current):
        if p is None:
            return current
        if p.startswith("["):
            return current + int(p[1:-1])
        return int(p)

    r, c = part(m.group(1), row), part(m.group(2), column)
    if r < 1 or c < 1:
        raise Refused("%s lies outside the sheet" % text)
    return r, c


def parse_book_sheet(text):
    m = re.match(r"^\[([^\]]*)\](.*)$", text)
    if not m:
        raise Refused("WORKBOOK.SELECT takes \"[book]sheet\"")
    return m.group(1), m.group(2)


def parse(text):
    """A command text as a list of (NAME, arguments) ready to run; raises Refused."""
    result = []
    for name, raw in split_commands(text):
        if name == "FORMULA":
            result.append((name, parse_formula(raw)))
            continue
        args = split_arguments(raw)
        if name == "NEW":
            if args != [Bare("1")]:
                raise Refused("NEW makes worksheets only: NEW(1)")
            result.append((name, ()))
        elif name == "WORKBOOK.INSERT":
            if args != [Bare("1")]:
                raise Refused("WORKBOOK.INSERT inserts worksheets only: WORKBOOK.INSERT(1)")
            result.append((name, ()))
        elif name == "WORKBOOK.SELECT":
            if len(args) != 1 or not isinstance(args[0], Text):
                raise Refused("WORKBOOK.SELECT takes \"[book]sheet\"")
            book, sheet = parse_book_sheet(args[0])
            if re.search(r"[\[\]*?:/\\]", sheet) or (sheet and sheet.strip("'") == ""):
                raise Refused("%s cannot name a sheet" % sheet)
            result.append((name, (book, sheet)))
        elif name == "SELECT":
            if len(args) != 1 or not isinstance(args[0], Text):
                raise Refused("SELECT takes one R1C1 reference in quotes")
            parse_reference(args[0], 1000000, 1000)  # its form only; the cell when it runs
            result.append((name, (str(args[0]),)))
        elif name == "SAVE.AS":
            if len(args) < 1 or not isinstance(args[0], Text) or not args[0]:
                raise Refused("SAVE.AS takes a file name in quotes")
            filter_for(args[0])
            result.append((name, (str(args[0]),)))
        elif name == "FILE.CLOSE":
            if args not in ([], [Bare("FALSE")]):
                raise Refused("FILE.CLOSE closes without saving only: FILE.CLOSE(FALSE)")
            result.append((name, ()))
        else:
            raise Refused("%s is not a command of this program" % name)
    return result


FILTERS = {
    ".ods": "calc8",
    ".xlsx": "Calc MS Excel 2007 XML",
    ".xls": "MS Excel 97",
    ".csv": "Text - txt - csv (StarCalc)",
}


def filter_for(path):
    ext = os.path.splitext(path)[1].lower()
    if ext not in FILTERS:
        raise Refused("%s: a sheet is saved as .ods, .xlsx, .xls or .csv" % path)
    return FILTERS[ext]


# --- Cell writes in blocks --------------------------------------------------------------------


def blocks_of(cells):
    """Cell writes {(row, column): value} (from 0) as rectangles [(row, column, rows)], each
    row a list of values: a row's neighbouring cells make one run, and runs over the same
    columns in neighbouring rows make one rectangle. One call a rectangle is what makes a
    sheet of thousands of records quick."""
    by_row = {}
    for (r, c), v in cells.items():
        by_row.setdefault(r, {})[c] = v
    runs = []  # (row, first column, values)
    for r in sorted(by_row):
        cols = by_row[r]
        order = sorted(cols)
        start = order[0]
        values = [cols[start]]
        for prev, c in zip(order, order[1:]):
            if c == prev + 1:
                values.append(cols[c])
            else:
                runs.append((r, start, values))
                start, values = c, [cols[c]]
        runs.append((r, start, values))
    blocks = []
    for r, c, values in runs:
        if blocks:
            br, bc, rows = blocks[-1]
            if bc == c and br + len(rows) == r and len(rows[0]) == len(values):
                rows.append(values)
                continue
        blocks.append((r, c, [values]))
    return blocks


# --- LibreOffice --------------------------------------------------------------------------------


class OfficeLost(Exception):
    """LibreOffice went away: the conversations end."""


def log(*parts):
    print(time.strftime("%H:%M:%S"), *parts, file=sys.stderr, flush=True)


def window_problem(exe):
    """Why a LibreOffice started from exe could show the user no window, or None. Such a
    LibreOffice ends at the first document made visible, taking the records with it."""
    if not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        return "there is no display to show LibreOffice on; save the sheet to a file instead"
    folder = os.path.dirname(os.path.realpath(exe))
    if not glob.glob(os.path.join(folder, "libvclplug_*")):
        return ("this LibreOffice has no windows (a -nogui package); install libreoffice-calc "
                "or save the sheet to a file instead")
    return None


class Office:
    """The LibreOffice this bridge drives, over a pipe named after its profile folder."""

    def __init__(self, profile, visible):
        self.profile = os.path.abspath(profile)
        self.visible = visible
        digest = hashlib.sha1(self.profile.encode()).hexdigest()[:16]
        self.pipe = "vrzt-calc-" + digest
        self.url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe
        self.lock = threading.RLock()
        self.desktop = None
        self.process = None
        self.pid_file = self.profile + ".pid"
        # The environment this bridge was started in cannot show LibreOffice's windows.
        self.window_refused = False

    def _resolve(self):
        import uno  # only here: the command texts are read without LibreOffice

        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        ctx = resolver.resolve(self.url)
        return ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)

    def alive(self):
        if self.desktop is None:
            return False
        try:
            self.desktop.getFrames()
            return True
        except Exception:
            self.desktop = None
            return False

    def ensure(self, program, timeout):
        """Connects, starting program when no LibreOffice of the profile listens. Returns
        None, or why it could not."""
        with self.lock:
            if self.alive():
                return None
            try:
                self.desktop = self._resolve()
                return None
            except ImportError:
                return "python3-uno is not installed"
            except Exception:
                pass
            if not program:
                return "no spreadsheet program to start"
            exe = program if os.path.isabs(program) else shutil.which(program)
            if not exe or not os.access(exe, os.X_OK) or os.path.isdir(exe):
                return "%s cannot be started" % program
            if self.visible:
                problem = window_problem(exe)
                if problem:
                    self.window_refused = True
                    return problem
            os.makedirs(self.profile, mode=0o700, exist_ok=True)
            args = [exe, "--invisible" if self.visible else "--headless", "--norestore",
                    "--nologo", "--nodefault", "--nolockcheck",
                    "-env:UserInstallation=file://" + self.profile,
                    "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe]
            log("starting", " ".join(args))
            try:
                self.process = subprocess.Popen(
                    args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL, start_new_session=True)
            except OSError as e:
                return "%s cannot be started: %s" % (program, e)
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                try:
                    self.desktop = self._resolve()
                    self._write_pid()
                    return None
                except Exception:
                    pass
                if self.process.poll() is not None and self.process.returncode != 0:
                    return "%s ended with status %d" % (program, self.process.returncode)
                time.sleep(0.2)
            return "%s did not answer within %d seconds" % (program, timeout)

    def office_pids(self):
        """The LibreOffice processes of this profile (there is one; its wrapper may start it
        under another process), found by the profile folder on their command line."""
        marker = ("-env:UserInstallation=file://" + self.profile).encode()
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    argv = f.read().split(b"\0")
            except OSError:
                continue
            if marker in argv and int(entry) != os.getpid():
                pids.append(int(entry))
        return pids

    def _write_pid(self):
        pids = self.office_pids()
        with open(self.pid_file, "w") as f:
            f.write("".join("%d\n" % p for p in pids))

    def open_documents(self):
        try:
            return self.desktop.getComponents().createEnumeration().hasMoreElements()
        except Exception:
            return False

    def terminate(self):
        """Ends the LibreOffice of the profile: asked first, by its process ids after ten
        seconds."""
        with self.lock:
            pids = self.office_pids()
            if self.alive():
                try:
                    for doc in list(self._documents()):
                        doc.close(True)
                    self.desktop.terminate()
                except Exception:
                    pass
            self.desktop = None
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and any(_running(p) for p in pids):
                time.sleep(0.1)
            for p in pids:
                if _running(p):
                    log("killing", p)
                    try:
                        os.kill(p, signal.SIGKILL)
                    except OSError:
                        pass
            if self.process is not None:
                try:
                    self.process.wait(timeout=5)
                except Exception:
                    pass
                self.process = None
            try:
                os.unlink(self.pid_file)
            except OSError:
                pass

    def _documents(self):
        e = self.desktop.getComponents().createEnumeration()
        while e.hasMoreElements():
            yield e.nextElement()


def _running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(") ")[-1][:1] not in ("Z", "X")
    except OSError:
        return False


def _prop(name, value):
    from com.sun.star.beans import PropertyValue

    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


class Workbook:
    def __init__(self, name, model):
        self.name = name
        self.model = model
        # The active sheet's name, kept here: asking the document for it would cost a call to
        # LibreOffice for every cell.
        self.sheet_name = model.getCurrentController().getActiveSheet().getName()
        self.row = 1
        self.column = 1

    def activate(self, sheet_name):
        sheets = self.model.getSheets()
        self.model.getCurrentController().setActiveSheet(sheets.getByName(sheet_name))
        self.sheet_name = sheet_name
        self.row = self.column = 1


class WriteFailed(Exception):
    """Gathered cell writes that LibreOffice refused; index: the first command they came from."""

    def __init__(self, index, error):
        super().__init__(str(error))
        self.index = index
        self.error = error


class Sheets:
    """What the commands act on: the documents the bridge made, the active one, its active
    sheet and cell. The cell writes of a run of commands are gathered and written in blocks."""

    def __init__(self, office):
        self.office = office
        self.books = []
        self.active = None
        self.made = 0
        self.cells = {}  # (book, sheet name) -> {(row, column): value}, from 0
        self.index = 0  # the command being run, of its batch
        self.pending_from = 0  # the first command whose cell writes are gathered

    def _book(self):
        if self.active is None or self.active not in self.books:
            raise Refused("there is no workbook: NEW(1) first")
        return self.active

    def run(self, name, args):
        if name == "FORMULA":
            value, address = args
            book = self._book()
            row, column = address if address else (book.row, book.column)
            if not self.cells:
                self.pending_from = self.index
            self.cells.setdefault((book, book.sheet_name), {})[(row - 1, column - 1)] = value
            return
        self.flush()
        if name == "NEW":
            desktop = self.office.desktop
            model = desktop.loadComponentFromURL(
                "private:factory/scalc", "_blank", 0,
                (_prop("Hidden", not self.office.visible),))
            self.made += 1
            book = Workbook("Book%d" % self.made, model)
            self.books.append(book)
            self.active = book
        elif name == "WORKBOOK.INSERT":
            book = self._book()
            sheets = book.model.getSheets()
            index = list(sheets.getElementNames()).index(book.sheet_name)
            n = sheets.getCount() + 1
            while sheets.hasByName("Sheet%d" % n):
                n += 1
            sheets.insertNewByName("Sheet%d" % n, index)
            book.activate("Sheet%d" % n)
        elif name == "WORKBOOK.SELECT":
            bookname, sheetname = args
            book = next((b for b in self.books if b.name == bookname), None)
            if book is None:
                book = self._book()
                if bookname:
                    book.name = bookname
            self.active = book
            if sheetname:
                sheets = book.model.getSheets()
                if not sheets.hasByName(sheetname):
                    sheets.getByName(book.sheet_name).setName(sheetname)
                book.activate(sheetname)
        elif name == "SELECT":
            book = self._book()
            book.row, book.column = parse_reference(args[0], book.row, book.column)
        elif name == "SAVE.AS":
            book = self._book()
            path = os.path.abspath(args[0])
            # Written beside the file and renamed: the file is there only when it is whole.
            stem, ext = os.path.splitext(path)
            temp = "%s.%d.partial%s" % (stem, os.getpid(), ext)
            import uno

            try:
                book.model.storeToURL(uno.systemPathToFileUrl(temp),
                                      (_prop("FilterName", filter_for(path)),))
                os.replace(temp, path)
            except Exception:
                try:
                    os.unlink(temp)
                except OSError:
                    pass
                raise
        elif name == "FILE.CLOSE":
            book = self._book()
            self.books.remove(book)
            self.active = self.books[-1] if self.books else None
            book.model.close(True)

    def flush(self):
        pending, self.cells = self.cells, {}
        try:
            for (book, sheetname), cells in pending.items():
                sheet = book.model.getSheets().getByName(sheetname)
                for r, c, rows in blocks_of(cells):
                    cell_range = sheet.getCellRangeByPosition(
                        c, r, c + len(rows[0]) - 1, r + len(rows) - 1)
                    # A str of the data array is a text cell, a float a number: never a
                    # formula.
                    cell_range.setDataArray(tuple(tuple(row) for row in rows))
        except Exception as e:
            raise WriteFailed(self.pending_from, e)


# --- Conversations ----------------------------------------------------------------------------


class Conversation:
    def __init__(self, bridge, sock):
        self.bridge = bridge
        self.sock = sock
        self.send_lock = threading.Lock()
        self.open = False
        self.closed = False

    def send(self, obj):
        data = (json.dumps(obj) + "\n").encode("utf-8")
        with self.send_lock:
            if self.closed:
                return
            try:
                self.sock.sendall(data)
            except OSError:
                self.closed = True

    def end(self):
        with self.send_lock:
            self.closed = True
            try:
                self.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def serve(self):
        stream = self.sock.makefile("rb")
        try:
            for line in stream:
                try:
                    message = json.loads(line.decode("utf-8"))
                except ValueError:
                    self.send({"ok": False, "error": "not a request"})
                    continue
                if not self.handle(message):
                    break
        except OSError:
            pass
        finally:
            self.closed = True
            try:
                self.sock.close()
            except OSError:
                pass
            self.bridge.conversation_ended(self)

    def handle(self, m):
        op = m.get("op")
        if op == "open":
            if m.get("service") != "Excel" or m.get("topic") != "System":
                self.send({"ok": False, "error": "this program answers service Excel, topic "
                                                 "System"})
                return True
            error = self.bridge.office.ensure(m.get("program") or "", self.bridge.start_timeout)
            self.open = error is None
            self.send({"ok": True} if error is None else {"ok": False, "error": error})
            # Its environment is the first client's: one started where nothing can be shown
            # leaves, so that a client of a desktop session starts a bridge of its own.
            if error is not None and self.bridge.office.window_refused:
                log("leaving: no window can be shown from here")
                self.bridge.stop()
        elif op == "exec":
            text = m.get("cmd") or ""
            if not self.open:
                self.send({"ok": False, "error": "the conversation is not open"})
                return True
            try:
                commands = parse(text)
            except Refused as e:
                self.send({"ok": False, "error": str(e)})
                return True
            done = threading.Event() if m.get("wait") else None
            item = {"conv": self, "text": text, "commands": commands, "done": done,
                    "error": None}
            if not self.bridge.enqueue(item):
                self.send({"ok": False, "error": "busy"})
                return True
            if done is None:
                self.send({"ok": True})
            else:
                done.wait()
                error = item["error"]
                self.send({"ok": True} if error is None else {"ok": False, "error": error})
        elif op == "request":
            if m.get("item") == "Status" and self.open:
                self.send({"data": self.bridge.status()})
            else:
                self.send({"data": None})
        elif op == "quit":
            self.send({"ok": True})
            self.bridge.stop()
            return False
        else:
            self.send({"ok": False, "error": "unknown request"})
        return True


class Bridge:
    def __init__(self, socket_path, office, idle_exit, start_timeout):
        self.socket_path = socket_path
        self.office = office
        self.idle_exit = idle_exit
        self.start_timeout = start_timeout
        self.queue = queue.Queue()
        self.limit = 20000
        self.state_lock = threading.Lock()
        self.running = 0  # items taken from the queue and not yet done
        self.done_count = 0
        self.conversations = set()
        self.last_activity = time.monotonic()
        self.stopping = threading.Event()
        self.sheets = Sheets(office)
        self.server = None

    def enqueue(self, item):
        with self.state_lock:
            if self.queue.qsize() >= self.limit:
                return False
            self.running += 1
            self.queue.put(item)
            return True

    def status(self):
        with self.state_lock:
            return "Ready" if self.running == 0 else "Busy %d" % self.done_count

    def conversation_ended(self, conv):
        with self.state_lock:
            self.conversations.discard(conv)
            self.last_activity = time.monotonic()

    def _finish(self, item, error):
        item["error"] = error
        with self.state_lock:
            self.running -= 1
            self.done_count += 1
        if item["done"] is not None:
            item["done"].set()
        elif error is not None:
            item["conv"].send({"op": "refused", "cmd": item["text"], "error": error})

    def _drop_queued(self, conv, error):
        """After a command of conv failed, what conv queued behind it is not run."""
        kept = []
        while True:
            try:
                item = self.queue.get_nowait()
            except queue.Empty:
                break
            if item["conv"] is conv or conv is None:
                item["error"] = error
                with self.state_lock:
                    self.running -= 1
                if item["done"] is not None:
                    item["done"].set()
            else:
                kept.append(item)
        for item in kept:
            self.queue.put(item)

    def work(self):
        while not self.stopping.is_set():
            try:
                item = self.queue.get(timeout=0.5)
            except queue.Empty:
                continue
            batch = [item]
            # Cell writes queued behind one another are written together.
            while not self.queue.empty() and len(batch) < 4096:
                batch.append(self.queue.get_nowait())
            self._run(batch)

    def _run(self, batch):
        failed = None
        error = None
        with self.office.lock:
            try:
                for i, item in enumerate(batch):
                    failed = i
                    self.sheets.index = i
                    for name, args in item["commands"]:
                        self.sheets.run(name, args)
                    if item["done"] is not None:
                        self.sheets.flush()
                failed = len(batch)
                self.sheets.flush()
            except WriteFailed as e:
                failed, error = e.index, e.error
            except Exception as e:
                error = e
        if error is None:
            for item in batch:
                self._finish(item, None)
            return
        self.sheets.cells = {}
        if not isinstance(error, Refused) and not self.office.alive():
            log("LibreOffice went away:", error)
            self._office_lost(batch)
            return
        text = str(error) if isinstance(error, Refused) else "%s: %s" % (
            type(error).__name__, error)
        # What ran before is done; the command that failed is told; what came after it is
        # not run, nor anything its conversation queued since.
        failed = min(failed, len(batch) - 1)
        for i, item in enumerate(batch):
            if i < failed:
                self._finish(item, None)
            elif i == failed:
                self._finish(item, text)
            else:
                self._finish(item, "not run: an earlier command was refused")
        self._drop_queued(batch[failed]["conv"], "not run: an earlier command was refused")

    def _office_lost(self, batch):
        # As a program that quits ends its conversations: each client sees its link close.
        self.sheets = Sheets(self.office)
        for item in batch:
            self._finish(item, "LibreOffice went away")
        self._drop_queued(None, "LibreOffice went away")
        with self.state_lock:
            conversations = list(self.conversations)
        for conv in conversations:
            conv.end()

    def serve(self):
        directory = os.path.dirname(self.socket_path)
        os.makedirs(directory, mode=0o700, exist_ok=True)
        lock = open(self.socket_path + ".lock", "w")
        fcntl.flock(lock, fcntl.LOCK_EX)
        if _listening(self.socket_path):
            log("a bridge already listens on", self.socket_path)
            return 0
        try:
            os.unlink(self.socket_path)
        except OSError:
            pass
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        old = os.umask(0o177)
        try:
            self.server.bind(self.socket_path)
        finally:
            os.umask(old)
        self.server.listen(8)
        self.server.settimeout(1.0)
        fcntl.flock(lock, fcntl.LOCK_UN)
        log("listening on", self.socket_path)
        threading.Thread(target=self.work, daemon=True).start()
        try:
            while not self.stopping.is_set():
                try:
                    sock, _ = self.server.accept()
                except socket.timeout:
                    with self.state_lock:
                        idle = (not self.conversations and self.running == 0
                                and time.monotonic() - self.last_activity > self.idle_exit)
                    if idle and self.idle_exit > 0:
                        log("idle: leaving")
                        break
                    continue
                if not _same_user(sock):
                    sock.close()
                    continue
                conv = Conversation(self, sock)
                with self.state_lock:
                    self.conversations.add(conv)
                    self.last_activity = time.monotonic()
                threading.Thread(target=conv.serve, daemon=True).start()
        finally:
            self.shutdown()
        return 0

    def stop(self):
        self.stopping.set()

    def shutdown(self):
        self.stopping.set()
        if self.server is not None:
            self.server.close()
        # A headless LibreOffice shows nothing to anyone once the bridge is gone; a visible
        # one keeps the user's windows.
        if not self.office.visible or not self.office.open_documents():
            self.office.terminate()
        # Last: whoever waits for the socket to go knows LibreOffice has gone too.
        try:
            os.unlink(self.socket_path)
        except OSError:
            pass


def _same_user(sock):
    """Only the user who runs the bridge may speak to it."""
    try:
        creds = sock.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
        _pid, uid, _gid = struct.unpack("3i", creds)
        return uid == os.getuid()
    except OSError:
        return False


def _listening(path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(path)
        return True
    except OSError:
        return False
    finally:
        s.close()


def stop_bridge(path, timeout=30):
    """Asks the bridge on path to end, with the LibreOffice it drives; waits until it has."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(path)
    except OSError:
        return 0
    s.sendall(b'{"op": "quit"}\n')
    s.settimeout(timeout)
    try:
        s.makefile("rb").readline()
    except OSError:
        pass
    s.close()
    deadline = time.monotonic() + timeout
    while os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.1)
    return 0 if not os.path.exists(path) else 1


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--socket", required=True)
    parser.add_argument("--profile")
    parser.add_argument("--visible", action="store_true",
                        help="documents in windows (else LibreOffice runs headless)")
    parser.add_argument("--idle-exit", type=float, default=600,
                        help="seconds without a conversation after which the bridge ends")
    parser.add_argument("--start-timeout", type=float, default=120)
    parser.add_argument("--stop", action="store_true", help="end the bridge on --socket")
    a = parser.parse_args(argv)
    if a.stop:
        return stop_bridge(a.socket)
    if not a.profile:
        parser.error("--profile is required")
    bridge = Bridge(a.socket, Office(a.profile, a.visible), a.idle_exit, a.start_timeout)
    signal.signal(signal.SIGTERM, lambda *_: bridge.stop())
    signal.signal(signal.SIGINT, lambda *_: bridge.stop())
    return bridge.serve()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""A save of a large hard-linked file interrupted by a signal, as a person's
Ctrl+C in the terminal or a closed terminal does, then the program started
again and the file saved again: the copy beside the file is whole or absent
at every moment, and nothing else is left behind."""

import hashlib
import os
import signal

import kml_expect
from xsession import STEP_TIMEOUT, SessionError, wait_until

# Large enough that copying it aside takes a while on any disk.
OLD_SIZE = 100 * 1024 * 1024
BLOCK = 1024 * 1024
# A signal is sent within this many seconds of what it waits for.
POLL = 0.002


def write_old_file(path):
    """The old file, each block of it different, and its digest."""
    digest = hashlib.sha256()
    with open(path, "wb") as file:
        for number in range(OLD_SIZE // BLOCK):
            line = f"old block {number:06d} ".encode()
            block = (line * (BLOCK // len(line) + 1))[:BLOCK]
            file.write(block)
            digest.update(block)
    return digest.hexdigest()


def file_digest(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        while block := file.read(BLOCK):
            digest.update(block)
    return digest.hexdigest()


def copy_being_written(pid, folder, names):
    """Whether the program holds a file in the folder other than the target:
    the copy of the old bytes under way, whatever it is called meanwhile (an
    unnamed file shows as "#inode (deleted)")."""
    fds = f"/proc/{pid}/fd"
    for fd in os.listdir(fds):
        try:
            link = os.readlink(os.path.join(fds, fd))
        except OSError:
            continue
        if os.path.dirname(link) == folder and os.path.basename(link) not in names:
            return True
    return False


def start_and_calculate(ctx):
    app = ctx.start()
    app.press("Calculate")
    app.fail_on_error_box()
    return app


def interrupt_save(app, path, signal_number, ready, what):
    """Starts a save to path in the dialog and sends the signal as soon as
    ready() holds; the program must end by it."""
    app.press("SaveKML")
    app.answer_save_dialog(path, wait_closed=False)
    try:
        wait_until(what, ready, STEP_TIMEOUT, interval=POLL)
    except SessionError:
        if app.process.poll() is not None:
            raise SessionError(f"the program ended before {what}: {app.program_output()}")
        raise
    app.process.send_signal(signal_number)
    status = app.process.wait(timeout=STEP_TIMEOUT)
    if status != -signal_number:
        raise SessionError(f"the program ended with {status}, not by signal {signal_number}")
    app.log(f"{signal.Signals(signal_number).name} sent at {what}")


def check_folder(ctx, folder, name, old_digest, allowed):
    """Every copy "NAME.bak..." is the whole old file; nothing else but the
    allowed names is in the folder. Returns the copies."""
    entries = sorted(os.listdir(folder))
    copies = [entry for entry in entries if entry.startswith(name + ".bak")]
    for copy in copies:
        if file_digest(os.path.join(folder, copy)) != old_digest:
            raise SessionError(f"{copy} is not the whole old file "
                               f"({os.path.getsize(os.path.join(folder, copy))} bytes)")
    others = [entry for entry in entries if entry not in copies and entry not in allowed]
    if others:
        raise SessionError(f"left in the folder: {others}")
    ctx.log(f"folder holds {entries}; every copy is the whole old file")
    return copies


def session_interrupted_save(ctx):
    """A 100 MB hard-linked file: SIGINT while its copy is written, SIGHUP once
    the copy has its name, then a save to the end after each restart."""
    folder = ctx.path("area")
    os.makedirs(folder)
    name = "big.kml"
    target = os.path.join(folder, name)
    old_digest = write_old_file(target)
    os.link(target, os.path.join(folder, "big-link.kml"))
    allowed = (name, "big-link.kml")
    ctx.log(f"{name}: {OLD_SIZE} bytes, a second name big-link.kml")

    app = start_and_calculate(ctx)
    pid = app.process.pid
    interrupt_save(app, os.path.join(folder, "big"), signal.SIGINT,
                   lambda: copy_being_written(pid, folder, allowed), "the copy being written")
    if check_folder(ctx, folder, name, old_digest, allowed):
        raise SessionError("a copy has its name before it was complete")
    if file_digest(target) != old_digest:
        raise SessionError("the file changed before its copy was complete")

    app = start_and_calculate(ctx)
    copy = os.path.join(folder, name + ".bak")

    def copy_named_or_save_over():
        # The new bytes take a moment on a fast disk: the signal may then
        # find the save over, which must leave the same trace or none.
        return os.path.exists(copy) or os.path.getsize(target) < OLD_SIZE

    interrupt_save(app, os.path.join(folder, "big"), signal.SIGHUP, copy_named_or_save_over,
                   "the copy taking its name")
    copies = check_folder(ctx, folder, name, old_digest, allowed)
    ctx.log(f"after SIGHUP: {'a whole copy beside' if copies else 'no copy'}, the file "
            f"{'as it was' if file_digest(target) == old_digest else 'written over'}")

    app = start_and_calculate(ctx)
    app.save_as(os.path.join(folder, "big"))
    expected = kml_expect.kml_file_bytes("big", "00.000000", "00.000000",
                                         ctx.corners("0", "0", 200, 200))

    def saved():
        # Over only once its own copy is gone again.
        app.fail_on_error_box()
        now = [entry for entry in os.listdir(folder) if entry.startswith(name + ".bak")]
        return os.path.getsize(target) == len(expected) and sorted(now) == sorted(copies)

    wait_until("the save to end", saved, STEP_TIMEOUT)
    kml_expect.check_kml_file(target, expected)
    if os.stat(target).st_ino != os.stat(os.path.join(folder, "big-link.kml")).st_ino:
        raise SessionError("the save split the file's two names")
    check_folder(ctx, folder, name, old_digest, allowed)
    app.close()

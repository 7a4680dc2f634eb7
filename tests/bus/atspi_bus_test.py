#!/usr/bin/python3
"""The real program as a screen reader meets it: over the accessibility bus.

Starts roder on a synthetic game folder under Xvfb, with a session bus and an
accessibility bus of its own, and reads every page and window through AT-SPI: each
control's role, label (name or labelled-by), hint (description), value, chosen item or
text, actions and enabled state. Then it makes one change per kind of control through the
bus alone (a check box's action, a list's item, a spin edit's value and its text, a track
bar's value, the "Save Settings" press) and checks the bytes that reach the game's files.

usage: atspi_bus_test.py <roder binary> <make-game-folder binary>
Exits 77 (skipped) when a tool it needs is missing.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback

SKIPPED = 77
LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
SCREEN = "1288x1002"  # the design screen: windows at their design size
TIMEOUT = 30.0  # seconds for anything to appear on the bus; generous for a loaded machine


def skip(why):
    print("atspi bus test skipped: " + why + " (packages xvfb, x11-utils, dbus-daemon, dbus-bin, at-spi2-core, "
          "python3-pyatspi, xdotool)")
    sys.exit(SKIPPED)


def wait_for(what, condition, timeout=TIMEOUT):
    """Polls condition until it gives a true value, which it returns."""
    end = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except Exception:  # the tree changes under us while a window opens
            result = None
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)
        pump_events()


def pump_events():
    """Hands the events that came over the bus to their listeners."""
    if "gi.repository.GLib" in sys.modules:
        context = sys.modules["gi.repository.GLib"].MainContext.default()
        while context.pending():
            context.iteration(False)


class Environment:
    """Xvfb, a session bus and the accessibility bus, all private to this run."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("DISPLAY", "DBUS_", "AT_SPI", "XDG_"))}
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.env["HOME"] = work
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(work, "no-sound-server")

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def start_display(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN + "x24", "-nolisten", "tcp"],
                   pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        return ":" + number

    def display_is_ours(self, display):
        root = subprocess.run(["xwininfo", "-root", "-display", display], env=self.env, capture_output=True,
                              text=True)
        width, height = SCREEN.split("x")
        return root.returncode == 0 and "Width: %s\n" % width in root.stdout and "Height: %s\n" % height in root.stdout

    def up(self):
        # A server of someone else's that left no lock file may answer on the number ours was
        # given (clients reach it first, by its abstract socket): ours then keeps that number
        # taken, and the next one is tried.
        for _ in range(8):
            display = self.start_display()
            if self.display_is_ours(display):
                break
        else:
            raise AssertionError("no display of our own: another server answers on each")
        self.env["DISPLAY"] = display
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise AssertionError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        launcher = next(path for path in LAUNCHERS if os.path.exists(path))
        self.start([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0)
        # The client library reads these when it is first imported.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = self.env[key]

    def down(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in self.processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


# ---- Reading the bus.

def node_facts(node):
    """What a screen reader can learn of one control."""
    import pyatspi
    states = node.getState()
    facts = {
        "role": node.getRoleName(),
        "name": node.name,
        "description": node.description,
        "enabled": states.contains(pyatspi.STATE_ENABLED),
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "checked": states.contains(pyatspi.STATE_CHECKED),
        "labels": [target.name for relation in node.getRelationSet()
                   if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                   for target in (relation.getTarget(i) for i in range(relation.getNTargets()))],
        "actions": [],
        "value": None,
        "text": None,
        "editable_text": False,
    }
    interfaces = pyatspi.listInterfaces(node)
    if "Action" in interfaces:
        action = node.queryAction()
        facts["actions"] = [action.getName(i) for i in range(action.nActions)]
    if "Value" in interfaces:
        facts["value"] = node.queryValue().currentValue
    if "Text" in interfaces:
        text = node.queryText()
        facts["text"] = text.getText(0, text.characterCount)
    facts["editable_text"] = "EditableText" in interfaces
    return facts


def children(node):
    return [child for child in node if child is not None]


def find(node, predicate):
    if predicate(node):
        return node
    for child in children(node):
        found = find(child, predicate)
        if found is not None:
            return found
    return None


def named(role, name):
    return lambda node: node.getRoleName() == role and node.name == name


def label_of(facts):
    return facts["labels"][0] if facts["labels"] else facts["name"]


CONTROL_ROLES = ("check box", "spin button", "combo box", "slider", "push button", "text")


def controls(window):
    """The window's controls by their label, in tree order (labels and pictures left out)."""
    found = {}

    def walk(node):
        role = node.getRoleName()
        if role in CONTROL_ROLES:
            facts = node_facts(node)
            found.setdefault(label_of(facts), (node, facts))
            if role in ("combo box", "text"):
                return  # a list's items and a text's scroll bars are read with it
        for child in children(node):
            walk(child)

    walk(window)
    return found


def act(node, name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    assert name in names, "%r offers no %r action, only %r" % (node.name, name, names)
    action.doAction(names.index(name))


# ---- What each window shows, read from the synthetic game folder.
# (kind, label, hint or the start of it ("" for none), what it holds, enabled: True, False or
# HIDDEN, not showing). A text holds the start of its text.

HIDDEN = "hidden"

GRAPHICS = [
    ("combo box", "Game Mode", "Choose the rendering engine", "Glide/OpenGlide", True),
    ("spin button", "Sight Range", "Sets the minumum range", 2000, True),
    ("spin button", "Zoom Aircraft", "Changes the details display distances for aircraft", 100, True),
    ("spin button", "Zoom Effects", "Changes the details display distances for game effects", 100, True),
    ("spin button", "Zoom Objects", "Changes the details display distances for ground objects", 100, True),
    ("spin button", "Terrain Detail", "Distance at which terrain polygons", 100, True),
    ("spin button", "Terrain Range", "Sets \"fog\" distance over terrain", 100, True),
    ("spin button", "Object Range", "Determines the distance at which ground objects", 90, True),
    ("spin button", "Aircraft Range", "Determines the distance at which aircraft", 110, True),
    ("combo box", "Game Resolution", "Choose the display resolution", "1024 x 768", True),
    ("check box", "Reduced Combat Detail", "Reduces the viewing distance", False, True),
    ("check box", "Custom Textures On", "Check this box to see all of the new textures", True, True),
    ("spin button", "Ground Density", "", 100, True),  # its hint is for multiplayer only
    ("check box", "Max Detail On", "Check this to show the highest level", True, True),
    ("check box", "Weather On", "Turns on the layered clouds.", True, True),
    ("check box", "Clouds On", "Turns on clouds.", True, True),
    ("check box", "Shadows On", "Turns on ground shadows.", True, True),
    ("check box", "Prop On", "Shows the animated transparent prop effect.", True, True),
    ("check box", "Low Resolution Terrain Tiles", "Forces game to use the larger terrain tiles.", False, True),
    ("push button", "Save Settings", "Press to save your Graphics Settings.", None, True),
]

GAMEPLAY = [
    ("check box", "Vulnerable", "Your plane can be damaged.", False, True),
    ("check box", "Limited Ammo", "Your plane carries a historical amount of ammo.", True, True),
    ("check box", "Limited Fuel", "Your plane carries a historical amount of fuel.", False, True),
    ("check box", "G Effects On", "Gravity effects your aircraft", True, True),
    ("check box", "Collisions", "Your plane can be damaged by striking other objects.", True, True),
    ("check box", "Stalls", "Aircraft can stall", True, True),
    ("check box", "Sun Glare", "You can be \"blinded\"", False, True),
    ("check box", "Gun Jams", "Your guns can overheat and jam.", True, True),
    ("check box", "Torque Effects On", "Rotory engined aircraft", True, True),
    ("spin button", "Enemy AI%", "This setting and Score Mult", 100, True),
    ("spin button", "Score Mult%", "This setting and Enemy AI", 100, True),
    ("push button", "Map Icon Settings", "Click to set default Map Icon Settings", None, True),
    ("combo box", "Flight Model", "This gives you the ability to set the flight model.", "Authentic", True),
    ("combo box", "Force Feedback", "Choose the Force Feedback mode", "Microsoft", True),
    ("spin button", "GG Base", "Initial aim for the ground gunner.", 30, True),
    ("spin button", "GG Convergence", "How quickly the ground gunner homes in", 1000, True),
    ("spin button", "GG Noise", "Jitter in the ground gunners aim.", 700, True),
    ("spin button", "TG Base", "Initial aim for the tail gunner.", 12, True),
    ("spin button", "TG Convergence", "", 1300, True),
    ("spin button", "TG Noise", "Jitter in the tail gunners aim.", 240, True),
    ("spin button", "Panic Chance", "This is a X in 100,000 chance", 160, True),
    ("spin button", "Panic Time", "This is  X/100 seconds", 140, True),
    ("spin button", "Bullet Mass Factor", "Sets the effective mass of the bullet", 2, True),
    ("push button", "Save Settings", "Press to save Gameplay Settings.", None, True),
]

SOUND = [
    ("check box", "Activate Intro for USB Joystick Windows XP Sound Fix", "", False, True),
    ("slider", "Shell Volume", "75%", 75, True),
    ("check box", "Shell Mute", "Turns off sound.", False, True),
    ("slider", "Sim Volume", "85%", 85, True),
    ("check box", "Sim Mute", "Turns off sound.", False, True),
    ("slider", "Music Volume", "60%", 60, True),
    ("check box", "Music Mute", "Turns off sound.", True, True),
    # Hidden (and disabled), yet loaded and saved.
    ("slider", "Digital Volume", "90%", 90, HIDDEN),
    ("check box", "Digital Sound", "", True, HIDDEN),
    ("slider", "Midi Volume", "80%", 80, HIDDEN),
    ("check box", "Midi Sound", "", True, HIDDEN),
    ("push button", "Save Settings", "Press to save your Sound Settings.", None, True),
]

FLY_NOW = [
    ("combo box", "Player Plane", "Choose the plane you wish to fly or Random for any.", "Sopwith Camel", True),
    ("combo box", "Enemy Plane", "Choose the plane to fly against or Random for any.", "Fokker D7", True),
    ("combo box", "Enemy AI", "Rough measure of the enemies skill.", "Veteran", True),
    ("combo box", "Season", "Choose the time of year.", "Summer", True),
    ("combo box", "Weather Conditions", "Choose the sky conditions.", "Partly Cloudy", True),
    ("combo box", "Time of Day", "Choose the hour of the day", "1200 Hours", True),
    ("combo box", "Activation Interval", "Choose how many minutes before a new enemy", "Every 2 Minutes", True),
    ("push button", "Save Settings", "Press to save your Fly Now Settings.", None, True),
]

MAP_ICONS = [("check box", label, "", None, True) for label in (
    "German Airfields", "Allied Airfields", "German Supply Centers", "Allied Supply Centers",
    "German Infantry Units", "Allied Infantry Units", "Rail Stations", "Factories", "Bridges", "Way Points",
    "Villages", "Towns")] + [
    ("text", "Note", "", "Checking a box will make the Icons of that type show on the mission map.", True),
    ("push button", "Save Settings", "Press to save Map Icon Settings.", None, True),
]

MISSION_ROWS = [  # type, German and Allied shares in the synthetic executable, editable
    ("Bomb", 10, 12, False), ("Recon", 10, 8, False), ("Attack", 5, 6, True), ("Arty Spotting", 5, 4, False),
    ("CAP", 10, 10, True), ("Barrage", 5, 5, True), ("Balloon Attack", 5, 5, True), ("Escort", 10, 10, True),
    ("Balloon Defense", 10, 10, True), ("Support Defense", 5, 5, True), ("Support Attack", 5, 5, True),
    ("Support Barrage", 10, 10, True), ("Offensive Patrol", 5, 5, True), ("Lone Wolf", 5, 5, False),
]
MISSIONS = [("text", "%s %s" % (kind, side), "", "%.2f" % share, editable)
            for kind, german, allies, editable in MISSION_ROWS
            for side, share in (("German", german), ("Allies", allies))] + [
    ("text", "Total German", "", "100.00", True),
    ("text", "Total Allies", "", "100.00", True),
    ("push button", "Save Settings", "Press to save Super Secret Settings.", None, True),
]

GUNNER_ARCS = [
    ("spin button", "Engaging Range", "Range gunners will open fire at.", 1250, True),
    ("spin button", "Rear Mount Min Elevation", "Lowest angle in degrees", -20, True),
    ("spin button", "Rear Mount Max Elevation", "Highest angle in degrees", 75, True),
    ("spin button", "Rear Mount Min Azimuth", "Start of rotation arc.", 110, True),
    ("spin button", "Rear Mount Max Azimuth", "End of rotation arc. 0 degrees being at the nose", 200, True),
    ("spin button", "Rear Mount Mask Altitude", "Elevation in degrees where the gun interferes", -15, True),
    ("spin button", "Front Mount Min Elevation", "Lowest angle in degrees", -60, True),
    ("spin button", "Front Mount Max Elevation", "Highest angle in degrees", 80, True),
    ("spin button", "Front Mount Max Azimuth", "End of rotation arc. 0 degrees at the nose (default", 100, True),
    ("spin button", "Front Mount Mask Altitude", "Elevation in degrees where the gun interferes", -20, True),
    ("spin button", "Tunnel Mount Min Elevation", "Lowest angle in degrees", -45, True),
    ("text", "Warning", "", "Warning! Using this can corrupt your baron exe", True),
    ("push button", "QRX Defaults", "", None, True),
    ("push button", "Save Settings", "", None, True),
]


def check_window(window, expected, problems, where):
    found = controls(window)
    unexpected = set(found) - {label for _, label, _, _, _ in expected}
    if unexpected:
        problems.append("%s: controls not looked for (unlabelled or new): %s" % (
            where, sorted((found[label][1]["role"], label) for label in unexpected)))
    for kind, label, hint, holds, enabled in expected:
        if label not in found:
            problems.append("%s: no %s labelled %r on the bus (labels there: %s)" % (where, kind, label,
                                                                                    sorted(found)))
            continue
        node, facts = found[label]
        say = lambda what: problems.append("%s: %s %r: %s" % (where, kind, label, what))
        if facts["role"] != kind:
            say("role %r" % facts["role"])
        if not facts["description"].startswith(hint) or (hint == "" and facts["description"] != ""):
            say("hint %r" % facts["description"])
        if facts["showing"] != (enabled is not HIDDEN) or (enabled is not HIDDEN and facts["enabled"] != enabled):
            say("enabled %r, showing %r" % (facts["enabled"], facts["showing"]))
        if kind == "check box":
            if "Toggle" not in facts["actions"] and enabled is True:
                say("no Toggle action: %r" % facts["actions"])
            if holds is not None and facts["checked"] != holds:
                say("checked %r" % facts["checked"])
        elif kind == "spin button":
            if facts["value"] != holds:
                say("value %r" % facts["value"])
            # Its text, as typed digits are echoed and the text is reviewed.
            if facts["text"] is None or not facts["editable_text"]:
                say("no text or no editable text: text %r" % facts["text"])
            elif float(facts["text"]) != holds:
                say("text %r" % facts["text"])
            for action in ("Increase", "Decrease"):
                if action not in facts["actions"]:
                    say("no %s action: %r" % (action, facts["actions"]))
        elif kind == "combo box":
            # The chosen item is what a reader says after the label.
            if facts["name"] != holds:
                say("chosen item not told: name %r" % facts["name"])
            if facts["labels"] != [label]:
                say("labelled by %r" % facts["labels"])
            items = [child for child in children(node) if child.getRoleName() == "list"]
            if not items:
                say("no items")
        elif kind == "slider":
            if facts["value"] != holds:
                say("value %r" % facts["value"])
        elif kind == "text":
            if holds is not None and not (facts["text"] or "").startswith(holds):
                say("text %r" % facts["text"])
        elif kind == "push button":
            if "Press" not in facts["actions"] and enabled is True:
                say("no Press action: %r" % facts["actions"])
    return found


# ---- The program, worked through the bus.

class Program:
    def __init__(self, environment, roder, log_name):
        import pyatspi
        self.pyatspi = pyatspi
        # Text typed, as a screen reader hears it to echo it; listened for before the program
        # starts, so that it knows from the first that someone listens.
        self.inserted = []
        self.listener = lambda event: self.inserted.append((event.source, event.any_data))
        pyatspi.Registry.registerEventListener(self.listener, "object:text-changed:insert")
        env = dict(environment.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.log = open(os.path.join(environment.work, log_name), "w")
        self.process = subprocess.Popen([roder], cwd="/", env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        environment.processes.append(self.process)
        self.app = wait_for("the program on the bus", self.find_app, timeout=60)

    def end(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=10)
        self.log.close()

    def find_app(self):
        assert self.process.poll() is None, "the program ended"
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app.name == "Korvane Control Panel" and app.get_process_id() == self.process.pid:
                return app
        return None

    def windows(self):
        """The windows on the bus with their labels, for a report."""
        self.refresh()
        told = []
        for window in children(self.app):
            labels = []
            walk = lambda node: labels.append(node.name) if node.getRoleName() == "label" else [walk(c) for c in
                                                                                               children(node)]
            walk(window)
            told.append("%s %r %r" % (window.getRoleName(), window.name, labels[:6]))
        return "; ".join(told)

    def refresh(self):
        self.app.clearCache()

    def window(self, predicate, what):
        def look():
            self.refresh()
            for window in children(self.app):
                if predicate(window):
                    return window
            return None
        return wait_for(what, look)

    def window_with(self, role, name):
        return self.window(lambda window: find(window, named(role, name)) is not None,
                           "a window with the %s %r" % (role, name))

    def page(self, title):
        """The page in the main panel's host, once it shows its title."""
        panel = self.window_with("frame", "Settings page")

        def shown():
            self.refresh()
            host = find(panel, named("frame", "Settings page"))
            return host if find(host, named("label", title)) else None
        return wait_for("the page " + title, shown)

    def dismiss_message(self, text):
        box = self.window(lambda window: find(window, lambda node: text in node.name) is not None,
                          "the message " + text)
        act(find(box, named("push button", "OK")), "Press")
        wait_for("the message gone", lambda: self.refresh() or find(self.app, lambda n: text in n.name) is None)

    def click(self, node, environment, clicks, at_left=False):
        """Through the display server, on the main panel."""
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        x, y = box.x + (8 if at_left else box.width // 2), box.y + box.height // 2
        # The separate windows stand over the main panel; there is no window manager to
        # bring it to the front when clicked.
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Korvane Control Panel$", "windowraise",
                        "%@", "mousemove", str(x), str(y), "click", "--repeat", str(clicks), "1"],
                       env=environment.env, check=True)

    def double_click(self, node, environment):
        """The hidden entries take double clicks only."""
        self.click(node, environment, 2)

    def type_into(self, node, environment, keys):
        """Clicked into the field's text (not its arrows), its text selected and replaced by typing."""
        self.click(node, environment, 1, at_left=True)
        wait_for("the field focused", lambda: self.refresh() or node.getState().contains(self.pyatspi.STATE_FOCUSED))
        subprocess.run(["xdotool", "key", "ctrl+a", "type", keys], env=environment.env, check=True)


def prefs_int(bytes_, offset):
    return struct.unpack_from("<i", bytes_, offset)[0]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def changed_offsets(before, after, width=4):
    return {offset for offset in range(0, len(before), width) if before[offset:offset + width] !=
            after[offset:offset + width]}


class Session:
    """One run of the program, its game folder, and what went wrong so far."""

    def __init__(self, environment, program, game):
        self.environment = environment
        self.program = program
        self.game = game
        self.prefs = os.path.join(game, "data", "rbprefs.dat")
        self.exe = os.path.join(game, "baron.exe")
        self.sim = os.path.join(game, "rb2sim.ini")
        self.problems = []
        self.panel = None

    def fail(self, where, what):
        self.problems.append(where + ": " + what)

    def open_page(self, button, title):
        act(find(self.panel, named("push button", button)), "Press")
        return self.program.page(title)

    def saved(self, path, before, what, done=lambda bytes_: True):
        """The file's bytes once a save has changed them and is done with them: files are
        written field by field in place. The preferences file is read-only again when closed."""
        if path == self.prefs:
            done = lambda bytes_: os.stat(path).st_mode & 0o200 == 0
        if path == self.exe:
            # The program refuses to change the executable while another process has it open,
            # as the game would: it is looked at without opening it until the writing began.
            wait_for(what + " begun", lambda: os.stat(path).st_mtime_ns != self.exe_time)
        return wait_for(what, lambda: read(path) != before and done(read(path)) and read(path))

    def exe_before_save(self):
        self.exe_time = os.stat(self.exe).st_mtime_ns
        return read(self.exe)

    def expect_prefs(self, where, before, after, expect):
        for offset, value in expect.items():
            if prefs_int(after, offset) != value:
                self.fail(where, "offset %d holds %d, not %d" % (offset, prefs_int(after, offset), value))
        others = changed_offsets(before, after) - set(expect)
        if others:
            self.fail(where, "also changed %r" % {offset: prefs_int(after, offset) for offset in sorted(others)})


def items_of(list_node):
    return [child for child in children(list_node) if child.getRoleName() == "list"][0]


def choose(list_node, item):
    act(find(items_of(list_node), named("list item", item)), "Toggle")


def welcome_and_panel(session, single):
    welcome = session.program.window_with("push button", "QRX Single Player")
    check_window(welcome, [("text", "Welcome", "", "Welcome to the Korvane Control Panel!", True),
                           ("push button", "QRX Single Player", "", None, True),
                           ("push button", "QRX Multi Player", "", None, True)], session.problems, "welcome")
    act(find(welcome, named("push button", "QRX Single Player" if single else "QRX Multi Player")), "Press")
    session.panel = session.program.window_with("frame", "Settings page")
    # Gameplay and Fly Now are for single player only.
    check_window(session.panel, [("push button", name, "", None, single or name not in ("Gameplay", "Fly Now"))
                                 for name in ("Gameplay", "Graphics", "Fly Now", "Sound",
                                              "Launch QRX SP" if single else "Launch QRX MMP", "Exit",
                                              "Check Resources")],
                 session.problems, "main panel")


def graphics(session):
    """A switch, a value, a text typed, both lists' items; then the save."""
    import pyatspi
    program, where = session.program, "graphics"
    before = read(session.prefs)
    page = session.open_page("Graphics", "Graphics Settings")
    found = check_window(page, GRAPHICS, session.problems, where)
    # Digits typed on the keyboard are told, to be echoed, and can be read back.
    zoom = found["Zoom Effects"][0]
    told_before = len(program.inserted)
    program.type_into(zoom, session.environment, "95")
    typed = lambda: [data for source, data in program.inserted[told_before:] if source == zoom]
    try:
        wait_for("the typed digits told", lambda: typed() == ["9", "5"])
    except AssertionError:
        session.fail(where, "typed 95 on the keyboard, told %r" % typed())
    if zoom.queryText().getText(0, -1) != "95":
        session.fail(where, "typed 95 on the keyboard, the bus reads %r" % zoom.queryText().getText(0, -1))
    act(found["Weather On"][0], "Toggle")
    found["Object Range"][0].queryValue().currentValue = 95
    terrain = found["Terrain Detail"][0]
    terrain.queryEditableText().setTextContents("57")
    wait_for("the typed text read back", lambda: terrain.queryText().getText(0, -1) == "57")
    resolution = found["Game Resolution"][0]
    choose(resolution, "  1600 x 900")
    program.dismiss_message("Some of these resolutions may be incompatible")
    wait_for("the chosen resolution told", lambda: program.refresh() or resolution.name == "1600 x 900")
    chosen = [item.name for item in children(items_of(resolution)) if item.getState().contains(pyatspi.STATE_SELECTED)]
    if chosen != ["  1600 x 900"]:
        session.fail(where, "the resolution items marked selected: %r" % chosen)
    # The renderer turns "Reduced Combat Detail" off, as the bus tells.
    combat = found["Reduced Combat Detail"][0]
    choose(found["Game Mode"][0], "Direct Draw")
    wait_for("Reduced Combat Detail disabled", lambda: program.refresh() or
             not combat.getState().contains(pyatspi.STATE_ENABLED))
    act(found["Save Settings"][0], "Press")
    after = session.saved(session.prefs, before, "the graphics save")
    session.expect_prefs(where, before, after, {48: 0, 12: 95, 4: 57, 212: 1600, 216: 900, 44: 0, 220: 0})
    # Written last, after the object data.
    panel_ini = os.path.join(session.game, "roder.ini")
    wait_for("roder.ini with fxzoom=95", lambda: b"fxzoom=95" in read(panel_ini))


def sound_and_missions(session):
    """A volume bar's value and a switch; the hidden spot's window and two shares typed."""
    import pyatspi
    program, where = session.program, "sound"
    before = read(session.prefs)
    page = session.open_page("Sound", "Sound and Music Settings")
    found = check_window(page, SOUND, session.problems, where)
    found["Music Volume"][0].queryValue().currentValue = 40
    wait_for("the volume hint", lambda: program.refresh() or found["Music Volume"][0].description == "40%")
    act(found["Shell Mute"][0], "Toggle")
    act(found["Save Settings"][0], "Press")
    session.expect_prefs(where, before, session.saved(session.prefs, before, "the sound save"), {96: 40, 100: 1})

    where = "missions"
    spot = find(page, lambda node: node.getRoleName() == "filler" and not children(node) and
                0 < node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width < 60)
    program.double_click(spot, session.environment)
    missions = program.window_with("text", "Attack German")
    found = check_window(missions, MISSIONS, session.problems, where)
    exe_before = session.exe_before_save()
    attack, cap = found["Attack German"][0], found["CAP German"][0]
    attack_value = float(attack.queryText().getText(0, -1))
    cap_value = float(cap.queryText().getText(0, -1))
    attack.queryEditableText().setTextContents("%g" % (attack_value + 1))
    cap.queryEditableText().setTextContents("%g" % (cap_value - 1))
    wait_for("the totals at 100", lambda: program.refresh() or
             found["Total German"][0].queryText().getText(0, -1) == "100.00")
    act(found["Save Settings"][0], "Press")
    shares = lambda bytes_: (struct.unpack_from("<f", bytes_, 1580128)[0], struct.unpack_from("<f", bytes_, 1580144)[0])
    exe_after = session.saved(session.exe, exe_before, "the mission save",
                              lambda bytes_: shares(bytes_) != shares(exe_before) and
                              shares(bytes_)[1] != shares(exe_before)[1])
    written = shares(exe_after)
    if written != (attack_value + 1, cap_value - 1):
        session.fail(where, "wrote %r" % (written,))
    if changed_offsets(exe_before, exe_after) - set(range(1580112, 1580224, 4)):
        session.fail(where, "changed more than the table")


def fly_now(session):
    """A plane list's item."""
    where = "fly now"
    before = read(session.prefs)
    page = session.open_page("Fly Now", "Fly Now Settings")
    found = check_window(page, FLY_NOW, session.problems, where)
    enemy = found["Enemy Plane"][0]
    choose(enemy, "Bristol Fighter")
    wait_for("the chosen plane told", lambda: session.program.refresh() or enemy.name == "Bristol Fighter")
    act(found["Save Settings"][0], "Press")
    session.expect_prefs(where, before, session.saved(session.prefs, before, "the fly now save"), {176: 42})


def gameplay_and_windows(session):
    """A list that takes typing, a gunner value typed; the two windows the page opens."""
    program, where = session.program, "gameplay"
    before = read(session.prefs)
    sim_before = read(session.sim)
    page = session.open_page("Gameplay", "Gameplay Settings")
    found = check_window(page, GAMEPLAY, session.problems, where)
    choose(found["Force Feedback"][0], "CH")
    wait_for("the chosen mode told", lambda: program.refresh() or found["Force Feedback"][0].name == "CH")
    found["GG Base"][0].queryEditableText().setTextContents("35")
    act(found["Save Settings"][0], "Press")
    sim = session.saved(session.sim, sim_before, "the gameplay save")
    session.expect_prefs(where, before, read(session.prefs), {72: 2})
    if b"groundgunnerbase=35" not in sim:
        session.fail(where, "rb2sim.ini has no groundgunnerbase=35")

    where = "gunner arcs"
    program.double_click(find(page, named("label", "TG Base")), session.environment)
    arcs = program.window_with("spin button", "Engaging Range")
    found_arcs = check_window(arcs, GUNNER_ARCS, session.problems, where)
    exe_before = session.exe_before_save()
    found_arcs["Rear Mount Max Elevation"][0].queryEditableText().setTextContents("80")
    act(found_arcs["Save Settings"][0], "Press")
    exe_after = session.saved(session.exe, exe_before, "the gunner save")
    if struct.unpack_from("<f", exe_after, 1484480)[0] != 80 or changed_offsets(exe_before, exe_after) != {1484480}:
        session.fail(where, "changed %r" % sorted(changed_offsets(exe_before, exe_after)))

    where = "map icons"
    act(found["Map Icon Settings"][0], "Press")
    icons = program.window_with("check box", "Towns")
    found_icons = check_window(icons, MAP_ICONS, session.problems, where)
    before = read(session.prefs)
    act(found_icons["Towns"][0], "Toggle")
    act(found_icons["Save Settings"][0], "Press")
    after = session.saved(session.prefs, before, "the map icon save")
    mask_before, mask_after = struct.unpack_from("<H", before, 2)[0], struct.unpack_from("<H", after, 2)[0]
    if mask_after != mask_before ^ 0x800 or before[:2] != after[:2] or before[4:] != after[4:]:
        session.fail(where, "mask %#x after %#x" % (mask_after, mask_before))


SECTIONS = (graphics, sound_and_missions, fly_now, gameplay_and_windows)

MULTI_GRAPHICS = [
    ("combo box", "Game Mode", "Choose the rendering engine", "Direct Draw", True),
    ("spin button", "Sight Range", "Sets the minumum range", 2000, True),
    ("spin button", "Zoom Aircraft", "Changes the details display distances for aircraft", 100, True),
    ("spin button", "Zoom Effects", "Changes the details display distances for game effects", 100, True),
    ("spin button", "Zoom Objects", "Changes the details display distances for ground objects", 100, True),
    ("spin button", "Terrain Detail", "Distance at which terrain polygons", 80, True),
    ("spin button", "Terrain Range", "Sets \"fog\" distance over terrain", 70, True),
    ("spin button", "Object Range", "Determines the distance at which ground objects", 60, True),
    ("spin button", "Aircraft Range", "Determines the distance at which aircraft", 120, True),
    ("combo box", "Game Resolution", "Choose the display resolution", "800 x 600", True),
    # Off with Direct Draw, keeping what the file holds.
    ("check box", "Reduced Combat Detail", "Reduces the viewing distance", True, False),
    ("check box", "Custom Textures On", "Check this box to see all of the new textures", False, True),
    ("spin button", "Ground Density", "Lowering this setting removes objects", 50, True),
    ("check box", "Max Detail On", "Check this to show the highest level", False, True),
    ("check box", "Weather On", "Turns on the layered clouds.", False, True),
    ("check box", "Clouds On", "Turns on clouds.", None, HIDDEN),
    ("check box", "Shadows On", "Turns on ground shadows.", False, True),
    ("check box", "Prop On", "Shows the animated transparent prop effect.", False, True),
    ("check box", "Low Resolution Terrain Tiles", "Forces game to use the larger terrain tiles.", True, True),
    ("push button", "Save Settings", "Press to save your Graphics Settings.", None, True),
]


def multiplayer_graphics(session):
    """The multiplayer file's values, and what multiplayer hides, disables and hints."""
    import pyatspi
    where = "multiplayer graphics"
    prefs = os.path.join(session.game, "data", "multi", "mpprefs.dat")
    before = read(prefs)
    page = session.open_page("Graphics", "Graphics Settings")
    found = check_window(page, MULTI_GRAPHICS, session.problems, where)
    # A disabled control takes no change through the bus.
    combat = found["Reduced Combat Detail"][0]
    if "Toggle" in node_facts(combat)["actions"]:
        session.fail(where, "the disabled Reduced Combat Detail offers Toggle")
    choose(found["Game Mode"][0], "Glide/OpenGlide")
    wait_for("Reduced Combat Detail enabled", lambda: session.program.refresh() or
             combat.getState().contains(pyatspi.STATE_ENABLED))
    session.prefs = prefs
    act(found["Save Settings"][0], "Press")
    # Glide ticks it; offset 52 (clouds) is neither read nor written in multiplayer.
    session.expect_prefs(where, before, session.saved(prefs, before, "the multiplayer save"),
                         {44: 1, 220: 4, 84: 1})


MULTI_SECTIONS = (multiplayer_graphics,)


def run_mode(environment, roder, maker, single):
    """One run of the program in single player or multiplayer."""
    mode = "single" if single else "multi"
    game = os.path.join(environment.work, "game-" + mode)
    subprocess.run([maker, game], check=True, stdout=subprocess.DEVNULL)
    shutil.copy(roder, os.path.join(game, "roder"))
    program = Program(environment, os.path.join(game, "roder"), "roder-%s.log" % mode)
    session = Session(environment, program, game)
    try:
        welcome_and_panel(session, single)
        # Each part goes on from wherever the one before it stopped.
        for section in SECTIONS if single else MULTI_SECTIONS:
            try:
                section(session)
            except Exception:
                session.fail(section.__name__, traceback.format_exc() + "windows then: " + program.windows())
    except Exception:
        session.fail(mode, traceback.format_exc())
    finally:
        program.end()
    log = os.path.join(environment.work, "roder-%s.log" % mode)
    if session.problems and os.path.getsize(log):
        session.problems.append("program output (%s):\n%s" % (mode, open(log, errors="replace").read()))
    return session.problems


def run(roder, maker):
    work = tempfile.mkdtemp(prefix="roder-atspi.")
    environment = Environment(work)
    problems = []
    try:
        environment.up()
        for single in (True, False):
            problems += run_mode(environment, roder, maker, single)
    except Exception:
        problems.append(traceback.format_exc())
    finally:
        environment.down()
        shutil.rmtree(work, ignore_errors=True)
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    for tool in ("Xvfb", "xwininfo", "dbus-daemon", "dbus-send", "xdotool"):
        if shutil.which(tool) is None:
            skip(tool + " is missing")
    if not any(os.path.exists(path) for path in LAUNCHERS):
        skip("at-spi-bus-launcher is missing")
    try:
        import gi  # noqa: F401
        gi.require_version("Atspi", "2.0")
        import importlib.util
        if importlib.util.find_spec("pyatspi") is None:
            skip("pyatspi is missing")
    except (ImportError, ValueError):
        skip("the Atspi bindings are missing")
    problems = run(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    for problem in problems:
        print("FAIL " + problem)
    if not problems:
        print("atspi bus: every window read and changed through the bus")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

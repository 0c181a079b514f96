"""The search provider over D-Bus, started by activation on a private session
bus (session_test.sh), answering from the end-to-end fixture dictionary (the
Order class: from tests/order-data; the Lookups class: from
tests/lookups-data). Expected ids and orders are those the window's views give
for the same query (tests/fixture_orders.json holds the English view's, read
by its tests too)."""
import json
import os
import time
import unittest

from gi.repository import Gio, GLib

APP_ID = os.environ["LEXIVANE_APP_ID"]
NAME = os.environ["LEXIVANE_SEARCH_BUS_NAME"]
PATH = os.environ["LEXIVANE_SEARCH_OBJECT_PATH"]
GNOME = "org.gnome.Shell.SearchProvider2"
KRUNNER = "org.kde.krunner1"

# The English view's lists by query: the equal key, the keys beginning with
# it, then those containing it, each band in collation order.
TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests")
with open(os.path.join(TESTS, "fixture_orders.json"), encoding="utf-8") as orders:
    ENGLISH = {row["query"]: row["keys"] for row in json.load(orders)["english"]}

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(interface, method, args, signature=None, timeout_ms=20000):
    parameters = GLib.Variant(signature, args) if signature else None
    return bus.call_sync(NAME, PATH, interface, method, parameters, None,
                         Gio.DBusCallFlags.NONE, timeout_ms, None).unpack()


def initial(*terms):
    return call(GNOME, "GetInitialResultSet", (list(terms),), "(as)")[0]


def provider_pid():
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", GLib.Variant("(s)", (NAME,)), None,
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]


def running(pid):
    """Whether the process is there and not a zombie waiting for its parent."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def english(*keys):
    return ["en:" + key for key in keys]


class Answers(unittest.TestCase):
    def test_results_are_the_views_matches_in_their_order(self):
        cases = [
            (["a"], english(*ENGLISH["a"][:10])),
            (["light"], english(*ENGLISH["light"])),
            (["LIGHT"], english(*ENGLISH["light"])),
            # Terms joined with single spaces.
            (["cast", "light"], english("cast light on")),
            (["to", "", "keep"], english("to keep tab on")),
            (["honour"], english(*ENGLISH["honour"])),
            (["x"], english(*ENGLISH["x"])),
            # Karen records in file order, duplicates kept apart.
            (["ကစၢၢ်"], ["ksw:1", "ksw:2", "ksw:3", "ksw:4", "ksw:5"]),
            (["ပစိၤ"], ["ksw:14", "ksw:15"]),
            (["ဒံး"], ["ksw:6", "ksw:9", "ksw:10", "ksw:11", "ksw:12", "ksw:13"]),
            (["zebra"], []),
        ]
        for terms, expected in cases:
            with self.subTest(terms=terms):
                self.assertEqual(initial(*terms), expected)

    def test_subsearch_answers_the_longer_query(self):
        # The previous answer was cut at 10: the longer query's match is not in it.
        previous = initial("a")
        self.assertNotIn("en:march", previous)
        narrowed = call(GNOME, "GetSubsearchResultSet", (previous, ["arc"]), "(asas)")[0]
        self.assertEqual(narrowed, ["en:march"])
        self.assertEqual(narrowed, initial("arc"))
        self.assertEqual(call(GNOME, "GetSubsearchResultSet", (initial("cast"), ["cast", "light"]),
                              "(asas)")[0], english("cast light on"))
        self.assertEqual(call(GNOME, "GetSubsearchResultSet", (narrowed, ["arcx"]), "(asas)")[0], [])

    def test_metas_for_both_kinds_and_unknown_ids(self):
        ids = ["en:abandon / abandonment", "ksw:14", "en:zebra", "ksw:99", "", "en:light"]
        metas = call(GNOME, "GetResultMetas", (ids,), "(as)")[0]
        self.assertEqual(len(metas), len(ids))
        self.assertEqual(metas[0]["id"], "en:abandon / abandonment")
        self.assertEqual(metas[0]["name"], "abandon / abandonment")
        self.assertEqual(metas[0]["description"], "(v.t. / n.) (တၢ်) fixture one : (တၢ်) fixture two")
        self.assertEqual(metas[0]["icon"], ("themed", [APP_ID, APP_ID + "-symbolic"]))
        self.assertEqual(metas[1]["name"], "ပစိၤ")
        self.assertEqual(metas[1]["description"],
                         "a mosquito; a biting insect that can transmit malaria")
        self.assertEqual(metas[2:5], [{}, {}, {}])
        light = metas[5]["description"]
        self.assertTrue(light.startswith("(v .t.) fixture gloss light one · (v .i.) fixture"))
        self.assertLessEqual(len(light), 120)
        self.assertTrue(light.endswith("…"))

    def test_krunner_matches(self):
        matches = call(KRUNNER, "Match", ("light",), "(s)")[0]
        self.assertEqual([m[0] for m in matches], initial("light"))
        first = matches[0]
        self.assertEqual(first[1:4], ("light", APP_ID, 100))
        self.assertEqual(first[4], 1.0)
        self.assertTrue(first[5]["subtext"].startswith("(v .t.) fixture gloss light one"))
        self.assertEqual({m[3] for m in matches[1:]}, {30})
        relevances = [m[4] for m in matches]
        self.assertEqual(relevances, sorted(relevances, reverse=True))
        self.assertEqual([m[0] for m in call(KRUNNER, "Match", ("  cast   light ",), "(s)")[0]],
                         english("cast light on"))
        karen = call(KRUNNER, "Match", ("ပစိၤ",), "(s)")[0]
        self.assertEqual([(m[0], m[1], m[3]) for m in karen],
                         [("ksw:14", "ပစိၤ", 100), ("ksw:15", "ပစိၤ", 100)])
        self.assertEqual(call(KRUNNER, "Match", ("",), "(s)")[0], [])
        self.assertEqual(call(KRUNNER, "Actions", None)[0], [])

    def test_bad_inputs_are_answered(self):
        cases = [
            [], [""], ["", " "], ["a" * 10000], ["ကစၢၢ်" * 2000], ["light", "ကစၢၢ်"], ["li\x01ght"],
            ["\x7f\t\n"], ["\u1037"], ["\u202e\u200b"], ["\u200b"], ["light"] * 5000,
        ]
        for terms in cases:
            with self.subTest(terms=[t[:20] for t in terms]):
                results = initial(*terms)
                self.assertLessEqual(len(results), 10)
                metas = call(GNOME, "GetResultMetas", (results,), "(as)")[0]
                self.assertEqual([m["id"] for m in metas], results)
        self.assertEqual(initial(), [])
        self.assertEqual(initial("a" * 10000), [])
        self.assertEqual(initial("light", "ကစၢၢ်"), [])
        # Nothing the matching can see: no record "contains" it.
        self.assertEqual(initial("\u200b"), [])
        self.assertEqual(initial("\u200b", "\u2060\ufeff"), [])
        self.assertEqual(call(KRUNNER, "Match", ("\u200b",), "(s)")[0], [])
        self.assertEqual(call(GNOME, "GetResultMetas", (["x" * 10000, "ksw:-1"],), "(as)")[0],
                         [{}, {}])
        self.assertEqual(call(KRUNNER, "Match", ("\x01" * 10000,), "(s)")[0], [])
        # The provider is still the one process that answered first.
        pid = provider_pid()
        initial("light")
        self.assertEqual(provider_pid(), pid)

    def test_activation_starts_the_window_through_its_desktop_entry(self):
        launches = os.environ["LEXIVANE_LAUNCHES"]
        call(GNOME, "ActivateResult", ("en:light", ["light"], 0), "(sasu)")
        call(GNOME, "LaunchSearch", (["light"], 0), "(asu)")
        call(KRUNNER, "Run", ("en:light", ""), "(ss)")
        def lines():
            if not os.path.exists(launches):
                return []
            with open(launches) as file:
                return file.read().splitlines()

        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and len(lines()) < 3:
            time.sleep(0.05)
        # The window takes no arguments: each launch is the bare program.
        self.assertEqual(lines(), ["", "", ""])


class Order(unittest.TestCase):
    """Across its groups the answer keeps the window's order: the matches of
    the query's view, the other view's matches, then that view's hints kind by
    kind (word forms, "did you mean" or the slips, the words inside meanings)."""

    def test_groups_follow_in_the_windows_order(self):
        cases = [
            # English key, Karen record, word form of "walk", gloss holding "walked".
            (["walked"], ["en:walked out", "ksw:0", "en:walk", "ksw:1"]),
            # Word form; "did you mean", without the headword offered as a form; gloss.
            (["talked"], ["en:talk", "en:stalker", "ksw:2"]),
            # Karen slip (ကပီၤ with ီ left out), then the English key meaning it.
            (["ကပၤ"], ["ksw:3", "en:side"]),
            # Karen match, then the English key whose meaning holds it.
            (["ကပီၤ"], ["ksw:3", "en:light"]),
        ]
        for terms, expected in cases:
            with self.subTest(terms=terms):
                self.assertEqual(initial(*terms), expected)
                matches = call(KRUNNER, "Match", (terms[0],), "(s)")[0]
                self.assertEqual([m[0] for m in matches], expected)


class Lookups(unittest.TestCase):
    """The rules of the lookups the provider shares with the window, each shown
    by queries over a dictionary of its own (tests/lookups-data/README.md)."""

    KAREN = ["ကစၢၢ်", "ကစၢၢ်ပျိၢ်ခိၣ်", "ကစၢ်ယွၤ", "ကစၢ်", "ထံ", "ဖီ", "ထီၣ်"]

    def test_karen_keeps_the_vowel_before_a_tone_mark(self):
        # ကစၢၢ် (mountain) is the vowel ၢ with the tone mark ၢ်; ကစၢ် (lord) has
        # the tone mark alone. Each finds its own records and English keys.
        self.assertEqual(initial("ကစၢၢ်"), ["ksw:0", "ksw:1", "en:mountain"])
        self.assertEqual(initial("ကစၢ်"), ["ksw:2", "ksw:3", "en:god", "en:lord"])
        # Every case of the spellings table whose record is here.
        with open(os.path.join(TESTS, "karen_forms.json"), encoding="utf-8") as forms:
            cases = [case for case in json.load(forms)["cases"] if case["karen"] in self.KAREN]
        self.assertGreaterEqual(len(cases), 4)
        for case in cases:
            with self.subTest(query=case["query"], karen=case["karen"], why=case["why"]):
                found = "ksw:%d" % self.KAREN.index(case["karen"]) in initial(case["query"])
                self.assertEqual(found, case["match"])

    def test_word_forms_of_the_headwords(self):
        cases = [
            # Plurals in -men; each form is inside a longer key too, which the
            # English list shows first.
            (["women"], english("womenfolk", "woman")),
            (["firemen"], english("volunteer firemen", "fireman")),
            # A noun headword is no comparative of "own", an unlabelled "west"
            # no superlative of "we", which is no word with forms.
            (["owner"], english("owner")),
            (["west"], english("west")),
            # A regular past beside the irregular "dove".
            (["dived"], english("dived in", "dive")),
        ]
        for terms, expected in cases:
            with self.subTest(terms=terms):
                self.assertEqual(initial(*terms), expected)

    def test_words_inside_glosses_leave_the_examples_out(self):
        # At the head of a sense (ထီၣ်) before inside a gloss (ဖီ), though it
        # comes later in the file; not in ထံ's example "e.g. when it is hot".
        self.assertEqual(initial("hot"), ["ksw:6", "ksw:5"])
        self.assertEqual([m[0] for m in call(KRUNNER, "Match", ("hot",), "(s)")[0]],
                         ["ksw:6", "ksw:5"])

    def test_karen_words_by_the_start_of_their_reading(self):
        # ထံ reads "htee", ထီၣ် "htaw³", ကစၢၢ် "kah-suh¹", ကစၢ် "kah-sah¹": in
        # file order, tone numbers, spaces, hyphens, apostrophes and capitals
        # aside. Nothing else matches these queries.
        cases = [
            (["htee"], ["ksw:4"]),
            (["ht"], ["ksw:4", "ksw:6"]),
            (["H'tee"], ["ksw:4"]),
            (["htaw3"], ["ksw:6"]),
            (["Kah", "suh1"], ["ksw:0", "ksw:1"]),
            (["kah-sah"], ["ksw:2", "ksw:3"]),
            (["h" * 10000], []),
            (["'" * 10000], []),
        ]
        for terms, expected in cases:
            with self.subTest(terms=[t[:20] for t in terms]):
                self.assertEqual(initial(*terms), expected)
        self.assertEqual([m[0] for m in call(KRUNNER, "Match", ("htee",), "(s)")[0]], ["ksw:4"])
        # Shown with its English gloss.
        meta = call(GNOME, "GetResultMetas", (["ksw:4"],), "(as)")[0][0]
        self.assertEqual((meta["name"], meta["description"]), ("ထံ", "water; e.g. when it is hot"))


class Waiting(unittest.TestCase):
    """Calls sent while the provider is still decoding (it is started with a
    delay before decoding) wait and are all answered, in order."""

    def test_calls_during_decoding_wait(self):
        loop = GLib.MainLoop()
        answers = []
        sent = [("GetInitialResultSet", ["light"]), ("GetInitialResultSet", ["ကစၢၢ်"]),
                ("GetResultMetas", ["en:light"]), ("GetInitialResultSet", ["zebra"]),
                ("GetInitialResultSet", ["a"])]

        def done(source, result, index):
            answers.append((index, source.call_finish(result).unpack()[0]))
            if len(answers) == len(sent):
                loop.quit()

        started = time.monotonic()
        for index, (method, args) in enumerate(sent):
            bus.call(NAME, PATH, GNOME, method, GLib.Variant("(as)", (args,)), None,
                     Gio.DBusCallFlags.NONE, 20000, None, done, index)
        GLib.timeout_add_seconds(20, loop.quit)
        loop.run()
        self.assertEqual([index for index, _ in answers], list(range(len(sent))))
        # The calls were in before the data: the provider decodes after its delay.
        self.assertGreaterEqual(time.monotonic() - started, 1.0)
        results = dict(answers)
        self.assertEqual(results[0][:3], english(*ENGLISH["light"][:3]))
        self.assertEqual(results[1], ["ksw:1", "ksw:2", "ksw:3", "ksw:4", "ksw:5"])
        self.assertEqual(results[2][0]["name"], "light")
        self.assertEqual(results[3], [])
        self.assertEqual(results[4], english(*ENGLISH["a"][:10]))


class IdleExit(unittest.TestCase):
    """Started with a short idle timeout, the provider exits after a quiet
    spell, and the next call starts a new one."""

    def test_exits_when_idle_and_starts_again(self):
        self.assertEqual(initial("light")[0], "en:light")
        first = provider_pid()
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline and running(first):
            time.sleep(0.05)
        self.assertFalse(running(first), "the provider did not exit when idle")
        self.assertEqual(initial("light")[0], "en:light")
        self.assertNotEqual(provider_pid(), first)


class CallsAsTheTimerFires(unittest.TestCase):
    """Started with a 300 ms idle timeout: calls sent from just before to just
    after the moment the timer fires are each answered, by the provider that
    is about to exit or by the one the bus starts next, never left with no
    reply."""

    ROUNDS = 60

    def test_every_call_is_answered(self):
        loop = GLib.MainLoop()
        failures = []
        replies = []

        def done(source, result, _):
            try:
                replies.append(source.call_finish(result).unpack()[0])
            except GLib.Error as error:
                failures.append(error.message)
            if len(replies) + len(failures) == 3:
                loop.quit()

        for round_ in range(self.ROUNDS):
            initial("light")  # the provider's timer starts again as it answers
            # From 2 ms before the timer fires to 3 ms after, a little later each round.
            time.sleep(0.298 + 0.005 * round_ / self.ROUNDS)
            replies.clear()
            failures.clear()
            for _ in range(3):
                bus.call(NAME, PATH, GNOME, "GetInitialResultSet", GLib.Variant("(as)", (["a"],)),
                         None, Gio.DBusCallFlags.NONE, 20000, None, done, None)
            loop.run()
            self.assertEqual(failures, [], f"round {round_}")
            self.assertEqual(replies, [english(*ENGLISH["a"][:10])] * 3)


if __name__ == "__main__":
    unittest.main()

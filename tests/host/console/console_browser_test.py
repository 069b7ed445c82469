#!/usr/bin/env python3
"""The operator's console in a real browser: headless Chromium, driven through ChromeDriver, takes the
demo's order by clicks and keys only, from its deposit to its receipt, reads its documents again and
views its closed blank; `pp-host orders` on the same store then shows it archived with the change
handed back. Beside it, plain requests show that one without the token, one from another origin and
one naming another host are refused.

Every wait is bounded and the whole run has a deadline. All traffic goes to 127.0.0.1. Exits 77
(skipped) only when Chromium cannot be started; any other trouble is a failure.

Usage: console_browser_test.py --pp-host PATH [--screenshots DIR]
"""
import argparse
import http.client
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import urllib.parse

SKIP = 77
DEADLINE_S = 240
WAIT_S = 20


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def start_console(pp_host, store):
    console = subprocess.Popen(
        [pp_host, "console", "--store", store, "--clock", "2024-01-15 11:20:00"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    first = []
    reader = threading.Thread(target=lambda: first.append(console.stdout.readline()), daemon=True)
    reader.start()
    reader.join(WAIT_S)
    if not first or not first[0].startswith("http://127.0.0.1:"):
        console.kill()
        fail("pp-host console printed no address as its first line: %r; stderr: %s"
             % (first, console.stderr.read() if console.poll() is not None else ""))
    return console, first[0].strip()


def request(url, method="GET", headers=None, body=None):
    """One request straight to the console (no proxy, no redirects followed)."""
    parts = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=WAIT_S)
    try:
        connection.request(method, parts.path + ("?" + parts.query if parts.query else ""), body=body,
                           headers=headers or {})
        response = connection.getresponse()
        return response.status, dict(response.getheaders()), response.read().decode("utf-8", "replace")
    finally:
        connection.close()


def check_refusals(url):
    parts = urllib.parse.urlsplit(url)
    base = "%s://%s" % (parts.scheme, parts.netloc)
    status, _, _ = request(base + "/")
    if status != 403:
        fail("a request without the token got %d, not 403" % status)
    status, _, _ = request(base + "/?token=" + "0" * 64)
    if status != 403:
        fail("a request with a wrong token got %d, not 403" % status)
    status, _, _ = request(url, headers={"Host": "pp-console.example:%d" % parts.port})
    if status != 403:
        fail("a request naming another host (DNS rebinding) got %d, not 403" % status)
    status, headers, _ = request(url)
    cookie = headers.get("Set-Cookie", "").split(";")[0]
    if status != 303 or not cookie:
        fail("the address with its token did not give a session cookie (%d)" % status)
    json_post = {"Cookie": cookie, "Content-Type": "application/json"}
    status, _, _ = request(base + "/clock", "POST", dict(json_post, Origin="http://evil.example"),
                           '{"action":"pause"}')
    if status != 403:
        fail("input from a foreign origin got %d, not 403" % status)
    status, _, _ = request(base + "/clock", "POST", dict(json_post, **{"Sec-Fetch-Site": "cross-site"}),
                           '{"action":"pause"}')
    if status != 403:
        fail("a cross-site fetch got %d, not 403" % status)
    status, _, _ = request(base + "/clock", "POST", json_post, "x" * 20000)
    if status != 413:
        fail("a body over the limit got %d, not 413" % status)
    # The browser is the operator: a second one, with the token, may only watch.
    status, _, body = request(base + "/clock", "POST", dict(json_post, Origin=base), '{"action":"pause"}')
    if status != 403 or "read-only" not in body:
        fail("a second browser's input got %d %r, not a read-only refusal" % (status, body))


def make_browser(screenshots):
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError as error:
        fail("python3-selenium is missing (%s); scripts/deps.sh installs it" % error)
    chromium = shutil.which("chromium") or "/usr/bin/chromium"
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    profile = tempfile.mkdtemp(prefix="pp-console-chromium-")
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--window-size=1500,1250", "--user-data-dir=" + profile, "--no-proxy-server",
                 "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-default-apps", "--disable-extensions", "--no-first-run", "--lang=en-US",
                 "--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication"):
        options.add_argument(flag)
    try:
        browser = webdriver.Chrome(service=Service(driver_path), options=options)
    except Exception as error:  # noqa: BLE001 - any failure to start is the one reason to skip
        print("SKIP: Chromium could not be started: %s" % str(error).splitlines()[0], flush=True)
        shutil.rmtree(profile, ignore_errors=True)
        sys.exit(SKIP)
    browser.set_page_load_timeout(WAIT_S)
    browser.set_script_timeout(WAIT_S)
    return browser, profile


class Console:
    """The console's page in the browser, read through what it shows and what it keeps for tests."""

    def __init__(self, browser):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        from selenium.webdriver.support.ui import WebDriverWait
        self.browser = browser
        self.By, self.Keys, self.ActionChains = By, Keys, ActionChains
        self.wait = WebDriverWait(browser, WAIT_S, poll_frequency=0.05)

    def until(self, what, check):
        try:
            return self.wait.until(lambda _: check())
        except Exception as error:  # noqa: BLE001 - a timeout names what was awaited
            print("(%s)" % type(error).__name__, flush=True)
            fail("timed out waiting for %s; notice: %r; calls: %r" % (what, self.text("#notice"), self.text("#booth-calls")))

    def js(self, script):
        return self.browser.execute_script(script)

    def text(self, selector):
        return self.js("const e = document.querySelector(%r); return e ? e.textContent : '';" % selector)

    def windows(self):
        return self.js("return [...document.querySelectorAll('#screen img')].map(i => i.dataset.windowClass);")

    def window_ids(self, cls):
        return self.js("return [...document.querySelectorAll('#screen img')].filter(i => i.dataset.windowClass === %r)"
                       ".map(i => i.dataset.windowId);" % cls)

    def window(self, cls):
        found = self.browser.find_elements(self.By.CSS_SELECTOR, "#screen img[data-window-class=%s]" % cls)
        return found[0] if found else None

    def click(self, selector):
        self.until("an enabled " + selector, lambda: self.js(
            "const e = document.querySelector(%r); return e && !e.disabled;" % selector))
        self.browser.find_element(self.By.CSS_SELECTOR, selector).click()

    def keys(self, *keys):
        chain = self.ActionChains(self.browser)
        for key in keys:
            chain.send_keys(key)
        chain.perform()

    def state(self):
        return self.js("return window.ppConsole.state;")

    def screenshot(self, folder, name):
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.browser.save_screenshot(os.path.join(folder, name))


def take_the_demo_order(page, screenshots):
    K = page.Keys
    page.until("the operator's role", lambda: page.js("return window.ppConsole.role;") == "operator")
    page.until("the first state", lambda: page.state() is not None)
    # The order: the form's defaults are the demo's (2123456 to (812) 5551234, 2 minutes, ЦЕНТР).
    page.click("#take-order")
    page.until("the order's window", lambda: page.window("TfmPPMTF") is not None)
    # "Доплатить": the window's menu by a right click, its last item, the add-cash dialog.
    # (on the header: a click on a disabled field goes nowhere)
    page.ActionChains(page.browser).move_to_element_with_offset(page.window("TfmPPMTF"), -120, -215).context_click().perform()
    page.until("the menu", lambda: page.window("TPopupList") is not None)
    page.keys(K.ARROW_UP, K.ENTER)
    page.until("the add-cash dialog", lambda: page.window("TfrmAddCash") is not None)
    page.screenshot(screenshots, "console-deposit.png")
    page.keys(K.BACKSPACE, "300.00", K.ENTER)
    page.until("the add-cash dialog to close", lambda: page.window("TfrmAddCash") is None)
    page.until("the deposit's document", lambda: "printed document 1401" in page.text("#transcript"))
    # Executed with PgUp in the window.
    page.keys(K.PAGE_UP)
    page.until("the order executed", lambda: "order=executed" in page.text("#transcript"))
    # The calls from the booth panel; the talk runs on the station's clock, made faster.
    page.click("[data-booth=attach]")
    page.until("the lines attached", lambda: page.state()["booth"]["dial"])
    page.click("[data-booth=dial]")
    page.until("the lines dialled", lambda: page.state()["booth"]["answer"])
    page.click("[data-booth=answer]")
    page.until("the talk", lambda: page.state()["calls"].startswith("talking"))
    for _ in range(4):
        page.click("[data-clock=faster]")
    page.until("the clock at x30", lambda: page.state()["clock"]["speed"] == 30)

    def talked():
        match = re.match(r"talking, (\d+) s", page.state()["calls"])
        return match is not None and int(match.group(1)) >= 65
    page.until("65 s of talk", talked)
    page.click("#clock-run")  # pause: the talk stops where it is
    page.until("the clock to stand", lambda: not page.state()["clock"]["running"])
    page.screenshot(screenshots, "console-talk.png")
    page.click("[data-booth=hangupB]")
    page.click("[data-booth=hangupA]")
    page.until("the talk over", lambda: page.state()["calls"].startswith("the talk is over"))
    # "В архив" (End) asks first; a confirmation left alone closes by itself as "Отмена" once its ten
    # seconds have passed on the station's clock, and the order stays as it was.
    page.browser.find_element(page.By.ID, "screen").click()
    page.keys(K.END)
    page.until("the confirmation", lambda: len(page.window_ids("TMessageForm")) == 1)
    page.click("#clock-run")  # run, at x30
    page.until("the confirmation to time out", lambda: not page.window_ids("TMessageForm"))
    if any(o["state"] == "archived" for o in page.state()["office"]["orders"]):
        fail("a confirmation that timed out archived the order")
    page.click("#clock-run")  # pause
    page.until("the clock to stand again", lambda: not page.state()["clock"]["running"])
    # Then the confirmation and the receipt, each answered with Enter.
    page.keys(K.END)
    page.until("the confirmation", lambda: len(page.window_ids("TMessageForm")) == 1)
    confirmation = page.window_ids("TMessageForm")
    page.keys(K.ENTER)
    page.until("the receipt", lambda: len(page.window_ids("TMessageForm")) == 1
               and page.window_ids("TMessageForm") != confirmation)
    page.keys(K.ENTER)
    page.until("the receipt answered", lambda: not page.window_ids("TMessageForm"))
    page.until("the order archived", lambda: any(
        o["number"] == 1 and o["state"] == "archived" for o in page.state()["office"]["orders"]))
    page.screenshot(screenshots, "console-archived.png")
    # The closed order's receipts can be read again from the orders list.
    page.click("[data-documents='1']")
    page.until("the order's documents", lambda: "КВИТАНЦИЯ ОБ ОПЛАТЕ РАЗГОВОРА" in page.text("#documents"))
    shown = page.text("#documents")
    if "document 1401" not in shown or not re.search(r"Возврат:\s+49\.00", shown):
        fail("the documents of order 1 do not show the deposit's receipt and 49.00 back: %r" % shown)
    page.screenshot(screenshots, "console-documents.png")
    page.click("#documents-close")
    page.until("the documents closed", lambda: page.js("return document.querySelector('#documents-pane').hidden;"))
    # Its blank again, from its stored text, for reading only; Esc closes it.
    page.click("[data-view='1']")
    page.until("the closed order's blank", lambda: page.state()["viewing"] == 1 and page.window("TfmPPMTF") is not None)
    if "for reading only" not in page.text("#notice"):
        fail("the closed order's blank is not said to be for reading only: %r" % page.text("#notice"))
    page.screenshot(screenshots, "console-view.png")
    page.browser.find_element(page.By.ID, "screen").click()
    page.keys(K.ESCAPE)
    page.until("the view closed", lambda: page.state()["viewing"] == 0 and page.window("TfmPPMTF") is None)
    return page.js("return window.ppConsole.latencies;")


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--pp-host", required=True)
    arguments.add_argument("--screenshots", default="")
    options = arguments.parse_args()
    signal.signal(signal.SIGALRM, lambda *_: fail("the test ran past its deadline of %d s" % DEADLINE_S))
    signal.alarm(DEADLINE_S)
    os.environ["NO_PROXY"] = "127.0.0.1,localhost"
    folder = tempfile.mkdtemp(prefix="pp-console-test-")
    store = os.path.join(folder, "pp-host.db")
    console, url = start_console(options.pp_host, store)
    browser = profile = None
    try:
        browser, profile = make_browser(options.screenshots)
        browser.get(url)
        latencies = take_the_demo_order(Console(browser), options.screenshots)
        check_refusals(url)
        if latencies:
            print("key or click to the new picture: %d inputs, median %.1f ms, 90th percentile %.1f ms, max %.1f ms"
                  % (len(latencies), statistics.median(latencies),
                     sorted(latencies)[int(0.9 * (len(latencies) - 1))], max(latencies)), flush=True)
    finally:
        if browser is not None:
            browser.quit()
        if profile:
            shutil.rmtree(profile, ignore_errors=True)
        console.send_signal(signal.SIGTERM)
        try:
            _, err = console.communicate(timeout=WAIT_S)
        except subprocess.TimeoutExpired:
            console.kill()
            fail("pp-host console did not end on SIGTERM")
    if console.returncode != 0 or "the store is closed" not in err:
        fail("pp-host console did not end cleanly (exit %d): %s" % (console.returncode, err))
    orders = subprocess.run([options.pp_host, "orders", "--store", store], capture_output=True, text=True,
                            timeout=WAIT_S)
    if orders.returncode != 0 or not re.search(r"^order 1 archived: deposit 300\.00.*change 49\.00", orders.stdout, re.M):
        fail("pp-host orders does not show order 1 archived with 49.00 back:\n" + orders.stdout + orders.stderr)
    shutil.rmtree(folder, ignore_errors=True)
    print("1 passed, 0 failed", flush=True)


if __name__ == "__main__":
    main()

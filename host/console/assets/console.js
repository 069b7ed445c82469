// The console's page: the plug-in's windows as the station publishes them, the browser's keys and
// clicks sent back to its window system, the booth panel, the clock, the orders with the documents
// printed for them, and the transcript.
'use strict';

const page = {
  role: null,
  origin: { x: 0, y: 0 },
  shown: new Map(),     // window id -> { img, svg, url }
  sentAt: new Map(),    // input sequence -> when its key or click was made (performance.now)
  drawnAt: new Map(),   // input sequence -> when the first picture after it was drawn
  latencies: [],        // ms from a key or click to the picture it led to, in order
  screens: 0,
  state: null,
  documents: {},        // order number -> the documents printed for it, as the store keeps them
  documentsOf: 0,       // the order whose documents are shown, 0 for none
};
window.ppConsole = page;

const $ = (selector) => document.querySelector(selector);

function notice(text) {
  $('#notice').textContent = text || '';
}

async function post(path, body) {
  if (page.role !== 'operator') return null;
  try {
    const response = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
      credentials: 'same-origin',
    });
    if (!response.ok) {
      notice((await response.text()).trim());
      return null;
    }
    return await response.json();
  } catch (error) {
    notice('The console cannot be reached: ' + error.message);
    return null;
  }
}

function measured(sequence) {
  const sent = page.sentAt.get(sequence);
  const drawn = page.drawnAt.get(sequence);
  if (sent === undefined || drawn === undefined) return;
  page.latencies.push(drawn - sent);
  page.sentAt.delete(sequence);
  page.drawnAt.delete(sequence);
}

// Keys and clicks go out one after the other: sent at once, their requests could reach the console
// out of order (a fast "300.00" arrived as "3000.0").
let inputs = Promise.resolve();

function sendInput(path, body) {
  const made = performance.now();
  inputs = inputs.then(async () => {
    const answer = await post(path, body);
    if (answer && answer.sequence) {
      page.sentAt.set(answer.sequence, made);
      measured(answer.sequence);
    }
  });
  return inputs;
}

// ---- the screen -------------------------------------------------------------------------------

function loaded(img) {
  return img.complete ? Promise.resolve() : new Promise((resolve) => {
    img.onload = img.onerror = () => resolve();
  });
}

async function drawScreen(screen) {
  const windows = screen.windows;
  const box = document.getElementById('screen');
  $('#no-window').hidden = windows.length > 0;
  box.hidden = windows.length === 0;
  if (windows.length > 0) {
    const left = Math.min(...windows.map((w) => w.x));
    const top = Math.min(...windows.map((w) => w.y));
    const right = Math.max(...windows.map((w) => w.x + w.width));
    const bottom = Math.max(...windows.map((w) => w.y + w.height));
    page.origin = { x: left, y: top };
    box.style.width = (right - left) + 'px';
    box.style.height = (bottom - top) + 'px';
  }
  const waits = [];
  const present = new Set();
  windows.forEach((w, order) => {
    present.add(w.id);
    let entry = page.shown.get(w.id);
    if (!entry) {
      const img = document.createElement('img');
      img.alt = w.class;
      img.draggable = false;
      img.dataset.windowClass = w.class;
      img.dataset.windowId = String(w.id);
      box.appendChild(img);
      entry = { img, svg: null, url: null };
      page.shown.set(w.id, entry);
    }
    const img = entry.img;
    img.style.left = (w.x - page.origin.x) + 'px';
    img.style.top = (w.y - page.origin.y) + 'px';
    img.style.width = w.width + 'px';
    img.style.height = w.height + 'px';
    img.style.zIndex = String(order + 1);
    if (entry.svg !== w.svg) {
      const url = URL.createObjectURL(new Blob([w.svg], { type: 'image/svg+xml' }));
      const old = entry.url;
      entry.svg = w.svg;
      entry.url = url;
      img.src = url;
      waits.push(loaded(img).then(() => old && URL.revokeObjectURL(old)));
    }
  });
  for (const [id, entry] of page.shown) {
    if (present.has(id)) continue;
    entry.img.remove();
    if (entry.url) URL.revokeObjectURL(entry.url);
    page.shown.delete(id);
  }
  await Promise.all(waits);
  page.screens += 1;
  if (screen.input && !page.drawnAt.has(screen.input)) {
    page.drawnAt.set(screen.input, performance.now());
    measured(screen.input);
  }
}

// Screens are drawn one after another, so an older picture never lands over a newer one.
let drawing = Promise.resolve();
function queueScreen(screen) {
  drawing = drawing.then(() => drawScreen(screen));
}

function screenPoint(event) {
  const rect = document.getElementById('screen').getBoundingClientRect();
  return {
    x: Math.round(event.clientX - rect.left - 2 + page.origin.x),
    y: Math.round(event.clientY - rect.top - 2 + page.origin.y),
  };
}

// ---- keys ---------------------------------------------------------------------------------------

const kNamedKeys = {
  Enter: 13, NumpadEnter: 13, Escape: 27, Tab: 9, Backspace: 8, Space: 32, PageUp: 33, PageDown: 34,
  End: 35, Home: 36, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46,
  ContextMenu: 93, Pause: 19, Period: 190, Comma: 188, Minus: 189, Equal: 187, Slash: 191, Semicolon: 186,
  Quote: 222, BracketLeft: 219, BracketRight: 221, Backquote: 192, Backslash: 220, NumpadDecimal: 110,
  NumpadAdd: 107, NumpadSubtract: 109, NumpadMultiply: 106, NumpadDivide: 111,
};
const kOnlyModifiers = new Set(['Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'AltGraph']);

function keyCode(event) {
  const code = event.code || '';
  let m;
  if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
  if ((m = /^(?:Digit|Numpad)([0-9])$/.exec(code))) return 48 + Number(m[1]);
  if ((m = /^F([0-9]{1,2})$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 111 + Number(m[1]);
  if (kNamedKeys[code]) return kNamedKeys[code];
  if (kNamedKeys[event.key]) return kNamedKeys[event.key];
  if (event.key === ' ') return 32;
  if (event.key && event.key.length === 1) {
    const upper = event.key.toUpperCase();
    if (upper >= 'A' && upper <= 'Z') return upper.charCodeAt(0);
    if (upper >= '0' && upper <= '9') return upper.charCodeAt(0);
    return 0xDF;  // a character key without a code of its own
  }
  return 0;
}

function shiftOf(event) {
  return (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
}

function onKey(event) {
  const target = event.target;
  if (target && target.closest && target.closest('aside, header')) return;  // the side panel's own fields
  if (kOnlyModifiers.has(event.key) || page.role !== 'operator') return;
  const key = keyCode(event);
  if (key === 0) return;
  event.preventDefault();
  const character = event.key && [...event.key].length === 1 && !event.ctrlKey ? event.key : '';
  sendInput('/key', { key, shift: shiftOf(event), char: character });
}

// ---- the side panel -----------------------------------------------------------------------------

function cell(row, text, className) {
  const td = row.insertCell();
  td.textContent = text;
  if (className) td.className = className;
  return td;
}

// A button of an order's row; `data` names what a click on it does (see the page's click handler).
function orderButton(label, data, number, disabled) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  button.dataset[data] = String(number);
  button.disabled = disabled;
  return button;
}

function drawOffice(state) {
  const office = state.office || {};
  const body = $('#orders tbody');
  body.replaceChildren();
  // Opening or viewing an order takes the window: only the operator, and not while a dialog is open.
  const cannotTakeWindow = page.role !== 'operator' || state.dialog;
  for (const order of [...(office.orders || [])].reverse()) {
    const row = body.insertRow();
    if (order.number === state.order) row.className = 'current';
    cell(row, String(order.number));
    cell(row, order.state);
    cell(row, order.deposit);
    cell(row, order.open ? 'held ' + order.held : (order.change !== undefined ? 'change ' + order.change : ''));
    const action = row.insertCell();
    if (order.open) {
      action.appendChild(orderButton(order.number === state.order ? 'Show' : 'Open', 'order', order.number, cannotTakeWindow));
    } else {
      // A closed order's blank, for reading only.
      action.appendChild(orderButton(order.number === state.viewing ? 'Shown' : 'View', 'view', order.number, cannotTakeWindow));
    }
    // Reading what was printed changes nothing: every browser may, the operator's or not.
    if (order.documents > 0) {
      const read = action.appendChild(orderButton('Documents', 'documents', order.number, false));
      read.title = order.documents + (order.documents === 1 ? ' document' : ' documents') + ' printed for the order';
    }
    const line = body.insertRow();
    line.className = row.className;
    const summary = cell(line, order.summary, 'summary');
    summary.colSpan = 5;
  }
  const accounts = $('#accounts tbody');
  accounts.replaceChildren();
  for (const account of office.accounts || []) {
    const row = accounts.insertRow();
    cell(row, account.name);
    cell(row, account.balance);
  }
  const select = $('#new-order select[name=account]');
  const names = (office.accounts || []).map((a) => a.name);
  if (select.options.length !== names.length) {
    const chosen = select.value;
    select.replaceChildren(...names.map((name) => new Option(name, name)));
    if (names.includes(chosen)) select.value = chosen;
  }
  $('#report').textContent = office.report || '';
}

// The documents of one order as they were printed, newest last.
function drawDocuments() {
  const pane = $('#documents-pane');
  const documents = page.documents[String(page.documentsOf)] || [];
  pane.hidden = page.documentsOf === 0;
  $('#documents-order').textContent = String(page.documentsOf);
  const list = $('#documents');
  list.replaceChildren();
  for (const kept of documents) {
    const heading = document.createElement('h3');
    heading.textContent = 'document ' + kept.template + ', ' + kept.time;
    const text = document.createElement('pre');
    text.textContent = kept.text;
    list.append(heading, text);
  }
}

function showDocuments(order) {
  page.documentsOf = order;
  drawDocuments();
  if (order !== 0) $('#documents-pane').scrollIntoView({ block: 'nearest' });
}

function drawState(state) {
  page.state = state;
  const operating = page.role === 'operator';
  $('#clock-time').textContent = state.clock.time;
  $('#clock-speed').textContent = '×' + state.clock.speed;
  const run = $('#clock-run');
  run.textContent = state.clock.running ? 'Pause' : 'Run';
  run.dataset.clock = state.clock.running ? 'pause' : 'run';
  $('#booth-order').textContent = state.order ? '— order ' + state.order : '';
  $('#booth-calls').textContent = state.calls;
  for (const button of document.querySelectorAll('[data-booth]'))
    button.disabled = !operating || state.dialog || !state.booth[button.dataset.booth];
  for (const control of document.querySelectorAll('[data-clock], [data-key], #new-order button, #new-order input, #new-order select'))
    control.disabled = !operating;
  $('#take-order').disabled = !operating || state.dialog;
  notice(state.notice);
  drawOffice(state);
}

function addLines(lines) {
  const pre = $('#transcript');
  const atEnd = pre.scrollTop + pre.clientHeight >= pre.scrollHeight - 4;
  pre.append(lines.join('\n') + '\n');
  // Only the newest lines are kept on the page.
  while (pre.childNodes.length > 400) pre.removeChild(pre.firstChild);
  if (atEnd) pre.scrollTop = pre.scrollHeight;
}

function setRole(role) {
  page.role = role;
  const badge = $('#role');
  badge.textContent = role === 'operator' ? 'operator' : 'read-only: another browser is the operator';
  badge.classList.toggle('viewer', role !== 'operator');
  if (page.state) drawState(page.state);
}

// ---- wiring -------------------------------------------------------------------------------------

function connect() {
  const events = new EventSource('/events');
  events.addEventListener('role', (e) => setRole(JSON.parse(e.data)));
  events.addEventListener('screen', (e) => queueScreen(JSON.parse(e.data)));
  events.addEventListener('state', (e) => drawState(JSON.parse(e.data)));
  events.addEventListener('lines', (e) => addLines(JSON.parse(e.data)));
  events.addEventListener('documents', (e) => {
    page.documents = JSON.parse(e.data);
    drawDocuments();
  });
  events.addEventListener('closed', (e) => {
    notice(JSON.parse(e.data));
    events.close();
  });
  events.onerror = () => {
    if (events.readyState === EventSource.CLOSED) notice('The console has gone: start it again and open its address.');
  };
}

document.addEventListener('DOMContentLoaded', () => {
  const screen = document.getElementById('screen');
  screen.addEventListener('mousedown', (event) => {
    if (event.button !== 0 && event.button !== 2) return;
    event.preventDefault();
    screen.focus();
    sendInput('/click', { ...screenPoint(event), right: event.button === 2, twice: event.detail >= 2 && event.button === 0 });
  });
  screen.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener('keydown', onKey);
  document.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button || button.type === 'submit') return;
    if (button.dataset.documents || button.id === 'documents-close') {
      showDocuments(Number(button.dataset.documents || 0));
      return;
    }
    if (button.dataset.booth) post('/booth', { action: button.dataset.booth });
    else if (button.dataset.clock) post('/clock', { action: button.dataset.clock });
    else if (button.dataset.key) sendInput('/key', { key: Number(button.dataset.key), shift: Number(button.dataset.shift || 0), char: '' });
    else if (button.dataset.order) post('/open', { order: Number(button.dataset.order) });
    else if (button.dataset.view) post('/view', { order: Number(button.dataset.view) });
    else return;
    // The keyboard goes back to the window.
    screen.focus();
  });
  $('#new-order').addEventListener('submit', (event) => {
    event.preventDefault();
    const form = new FormData(event.target);
    post('/order', Object.fromEntries(['caller', 'code', 'phone', 'minutes', 'account'].map((k) => [k, String(form.get(k) || '')])));
    screen.focus();
  });
  connect();
  screen.focus();
});

// The page around the book: keeps the book's data folder in the browser's
// storage, shows the "Tap to start" card (the first tap lets the page play
// sound), starts the book with the address's parameters, and answers what
// the book's host asks of the page (window.vesuPage: links, the photo chooser,
// and the notices a test waits for).
'use strict';
(function () {
  const DATA = '/data';
  const params = new URLSearchParams(location.search);
  // Address parameters the book takes, each passed on as "--name value".
  const BOOK_FLAGS = ['language', 'scene', 'stop-at', 'read-through'];

  const canvas = document.getElementById('canvas');
  const start = document.getElementById('start');
  const startText = document.getElementById('start-text');
  const loading = document.getElementById('loading');
  const photoInput = document.getElementById('photo');

  // ---- the data folder in IndexedDB ------------------------------------------------------------------
  // Every file closed after writing, renamed or removed under /data is saved to
  // the browser's storage at once (one save at a time; changes during a save
  // start another when it ends).
  const storage = { saving: false, again: false, queued: false, pending: false, waiters: [], saves: 0 };

  // A write is saved on the next turn of the page's event loop, once the
  // engine's frame that made it (a file written under a temporary name and
  // renamed, say) is over: the storage reads the folder as it is then.
  function persistSoon() {
    if (storage.queued) return;
    storage.queued = true;
    storage.pending = true;
    setTimeout(function () { storage.queued = false; persist(); }, 0);
  }

  function persist() {
    if (storage.saving) { storage.again = true; return; }
    storage.saving = true;
    Module.FS.syncfs(false, function (error) {
      storage.saving = false;
      if (error) console.warn('storage: the book\'s data could not be saved', error);
      else storage.saves++;
      if (storage.again || storage.queued) { storage.again = false; persist(); return; }
      storage.pending = false;
      storage.waiters.splice(0).forEach(function (resolve) { resolve(); });
    });
  }

  function isData(path) { return typeof path === 'string' && (path === DATA || path.startsWith(DATA + '/')); }

  function watchWrites(FS) {
    const WRITING = 1 | 2;  // O_WRONLY | O_RDWR
    const close = FS.close;
    FS.close = function (stream) {
      const result = close.apply(this, arguments);
      if (stream && (stream.flags & WRITING) && isData(stream.path)) persistSoon();
      return result;
    };
    ['rename', 'unlink', 'rmdir', 'mkdir', 'truncate'].forEach(function (name) {
      const original = FS[name];
      FS[name] = function (path) {
        const result = original.apply(this, arguments);
        if (isData(path) || (name === 'rename' && isData(arguments[1]))) persistSoon();
        return result;
      };
    });
  }

  function mountStorage() {
    const FS = Module.FS;
    FS.mkdir(DATA);
    FS.mount(Module.IDBFS, {}, DATA);
    Module.addRunDependency('vesu-storage');
    FS.syncfs(true, function (error) {
      if (error) console.warn('storage: the saved book could not be read', error);
      watchWrites(FS);
      Module.removeRunDependency('vesu-storage');
    });
  }

  // The language the reader last chose (the book's stored settings), else the browser's.
  function storedLanguage() {
    try {
      const settings = JSON.parse(Module.FS.readFile(DATA + '/settings.json', { encoding: 'utf8' }));
      if (typeof settings.language === 'boolean') return settings.language ? 'en' : 'id';
    } catch (e) { /* a first visit: nothing stored yet */ }
    return null;
  }

  function browserLanguage() {
    return (navigator.languages || [navigator.language || '']).some(function (l) { return /^(id|in)\b/i.test(l); })
      ? 'id' : 'en';
  }

  // ---- starting ----------------------------------------------------------------------------------------
  function bookArguments(firstVisitLanguage) {
    const args = [];
    BOOK_FLAGS.forEach(function (name) { if (params.has(name)) args.push('--' + name, params.get(name)); });
    if (!params.has('language') && firstVisitLanguage === 'id') args.push('--language', 'id');
    args.push('--catalogue-url', location.origin + location.pathname.replace(/[^/]*$/, '').replace(/\/$/, ''));
    return args;
  }

  function showStart() {
    const stored = storedLanguage();
    const language = stored || browserLanguage();
    document.documentElement.lang = language;
    startText.textContent = language === 'id' ? 'Ketuk untuk mulai' : 'Tap to start';
    loading.hidden = true;
    start.hidden = false;
    page.ready = true;
    keepOffline();
    start.addEventListener('click', function begin() {
      start.removeEventListener('click', begin);
      start.hidden = true;
      page.started = true;
      canvas.focus();
      // Inside the tap: the sound the book opens now is allowed to play.
      Module.callMain(bookArguments(stored ? null : language));
    });
  }

  // ---- typing -------------------------------------------------------------------------------------------
  // While the book's text field has the keyboard, the text box takes the keys (and on a tablet brings up
  // its keyboard): typed text, a composition's result, the delete key and Enter go to the book, and the
  // box is kept empty.
  const typing = document.getElementById('typing');
  function typeText(text) { if (text) Module.ccall('vesu_web_type', null, ['string'], [text]); }
  typing.addEventListener('beforeinput', function (event) {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') typeText(event.data);
    else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') typeText('\n');
    else if (event.inputType === 'deleteContentBackward') Module._vesu_web_delete_backward();
    else return;
    event.preventDefault();
  });
  typing.addEventListener('compositionend', function (event) {
    typeText(event.data);
    typing.value = '';
  });
  typing.addEventListener('keydown', function (event) {
    if (event.isComposing) return;
    if (event.key === 'Enter') typeText('\n');
    else if (event.key === 'Backspace') Module._vesu_web_delete_backward();  // an empty box has nothing to delete
    else return;
    event.preventDefault();
  });

  // ---- what the book's host asks ----------------------------------------------------------------------
  let photoCount = 0;
  photoInput.addEventListener('change', function () {
    const file = photoInput.files && photoInput.files[0];
    if (!file) { Module._vesu_web_photo_cancelled(); return; }
    file.arrayBuffer().then(function (bytes) {
      const path = '/tmp/photo-' + (++photoCount) + (/png$/i.test(file.type) ? '.png' : '.jpg');
      Module.FS.writeFile(path, new Uint8Array(bytes));
      Module.ccall('vesu_web_photo_chosen', null, ['string'], [path]);
    });
  });
  photoInput.addEventListener('cancel', function () { Module._vesu_web_photo_cancelled(); });

  const page = window.vesuPage = {
    ready: false,
    started: false,
    firstFrameAt: null,    // performance.now() of the first frame drawn
    stoppedAfter: null,    // frames drawn, with ?stop-at
    readThroughPassed: null,
    picturesDecodedAhead: 0,  // by the host, between frames
    openLink: function (url) { window.open(url, '_blank', 'noopener,noreferrer'); },
    choosePhoto: function () { photoInput.value = ''; photoInput.click(); },
    openKeyboard: function (open) {
      typing.value = '';
      if (open) typing.focus({ preventScroll: true });
      else { typing.blur(); canvas.focus({ preventScroll: true }); }
    },
    firstFrameDrawn: function () { page.firstFrameAt = performance.now(); },
    stoppedAt: function (frames) { page.stoppedAfter = frames; },
    readThroughDone: function (passed) { page.readThroughPassed = passed; },
    // The last frames' times on the page's thread, in milliseconds (the benchmarks read them).
    frameTimes: [],
    frameTimed: function (milliseconds) {
      page.frameTimes.push(milliseconds);
      if (page.frameTimes.length > 1200) page.frameTimes.splice(0, 600);
    },
    // Resolves when every change to the data folder is in the browser's storage.
    storageSaved: function () {
      if (!storage.pending && !storage.saving) return Promise.resolve();
      return new Promise(function (resolve) { storage.waiters.push(resolve); });
    },
  };

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    preRun: [mountStorage],
    onRuntimeInitialized: showStart,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text) loading.textContent = text; },
    storageSaves: function () { return storage.saves; },
  };

  // Later visits work offline: the service worker keeps the book. It is
  // registered once the book's files are in, so that its copies come from the
  // browser's cache (checked, not fetched again).
  function keepOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('offline copy: the service worker did not register', error);
    });
  }
})();

// The page's side of the browser back end: the window canvas that fills the page, the frame
// drawn on it, the page's key and size events, the modal box as an HTML dialog, the tone
// through Web Audio, the page's clock and the waits that hand the page its turn. The C++ side
// calls these functions; the ones that wait (the box, the sleeps, the yield) return through
// Asyncify once the page has done its part.
mergeInto(LibraryManager.library, {
  $ZoltWeb__deps: ['$FS'],
  $ZoltWeb: {
    started: false,
    canvas: null,
    context: null,
    frameCanvas: null,
    frameContext: null,
    frameImage: null,
    events: [],
    background: '#000000',
    destination: null,  // [x, y, width, height] in canvas pixels, y downwards
    nearest: false,
    hasFrame: false,
    accepting: false,   // the window exists and takes keys
    boxOpen: false,
    pointerShown: true,
    audio: null,
    logSizes: {},
    channel: null,
    channelWaiters: [],
    animationPeriod: 0,

    // Creates what the page lacks: the window canvas, the full-screen button, the box.
    buildPage: function() {
      var canvas = document.getElementById('zolt-window');
      if (!canvas) {
        canvas = document.createElement('canvas');
        canvas.id = 'zolt-window';
        document.body.appendChild(canvas);
      }
      canvas.tabIndex = 0;
      var style = canvas.style;
      style.position = 'fixed';
      style.left = '0';
      style.top = '0';
      style.width = '100vw';
      style.height = '100vh';
      style.display = 'block';
      ZoltWeb.canvas = canvas;
      ZoltWeb.context = canvas.getContext('2d', {alpha: false});
      ZoltWeb.frameCanvas = document.createElement('canvas');
      ZoltWeb.frameContext = ZoltWeb.frameCanvas.getContext('2d');
      ZoltWeb.fitCanvasToPage();

      var button = document.getElementById('zolt-fullscreen');
      if (!button) {
        button = document.createElement('button');
        button.id = 'zolt-fullscreen';
        button.textContent = 'Full screen';
        button.title = 'Full screen (F11)';
        var b = button.style;
        b.position = 'fixed';
        b.right = '12px';
        b.top = '12px';
        b.zIndex = '2';
        b.opacity = '0';
        b.transition = 'opacity 0.3s';
        document.body.appendChild(button);
      }
      // Shown while the pointer moves over the page, so that it never stands in the rain.
      var hideTimer = 0;
      document.addEventListener('pointermove', function() {
        if (document.fullscreenElement) return;
        button.style.opacity = '0.8';
        clearTimeout(hideTimer);
        hideTimer = setTimeout(function() { button.style.opacity = '0'; }, 2000);
      });
      button.addEventListener('click', function() {
        ZoltWeb.switchFullScreen();
        canvas.focus();
      });

      if (!document.getElementById('zolt-box')) {
        var dialog = document.createElement('dialog');
        dialog.id = 'zolt-box';
        dialog.innerHTML = '<h2 class="zolt-box-caption"></h2>' +
                           '<p class="zolt-box-text" style="white-space: pre-wrap"></p>' +
                           '<div class="zolt-box-buttons"></div>';
        document.body.appendChild(dialog);
      }

      window.addEventListener('resize', function() {
        ZoltWeb.fitCanvasToPage();
        ZoltWeb.events.push([2, canvas.width, canvas.height, 0]);
        ZoltWeb.redraw();
      });
      window.addEventListener('keydown', function(event) { ZoltWeb.onKey(event, false); });
      window.addEventListener('keyup', function(event) { ZoltWeb.onKey(event, true); });
      // Browsers let a page make sound only after the user has done something on it.
      var unlockAudio = function() { ZoltWeb.openAudio(); };
      window.addEventListener('keydown', unlockAudio, true);
      window.addEventListener('pointerdown', unlockAudio, true);
      ZoltWeb.echoLogsToConsole();
      ZoltWeb.measureAnimationPeriod();
    },

    // The median of twenty intervals between animation frames: the display's refresh period.
    measureAnimationPeriod: function() {
      if (typeof requestAnimationFrame !== 'function') return;
      var intervals = [];
      var last = 0;
      var onFrame = function(time) {
        if (last > 0) intervals.push(time - last);
        last = time;
        if (intervals.length < 20) {
          requestAnimationFrame(onFrame);
          return;
        }
        intervals.sort(function(a, b) { return a - b; });
        ZoltWeb.animationPeriod = intervals[10];
      };
      requestAnimationFrame(onFrame);
    },

    fitCanvasToPage: function() {
      var canvas = ZoltWeb.canvas;
      var width = Math.max(1, window.innerWidth | 0);
      var height = Math.max(1, window.innerHeight | 0);
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    },

    switchFullScreen: function() {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
      } else if (document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen().catch(function() {});
      }
    },

    // The keys' USB HID usages (keyboard page) by their place on the keyboard, as the
    // browser names them; the program turns a usage into its PC scan code.
    hidUsages: {
      KeyA: 0x04, KeyB: 0x05, KeyC: 0x06, KeyD: 0x07, KeyE: 0x08, KeyF: 0x09, KeyG: 0x0A,
      KeyH: 0x0B, KeyI: 0x0C, KeyJ: 0x0D, KeyK: 0x0E, KeyL: 0x0F, KeyM: 0x10, KeyN: 0x11,
      KeyO: 0x12, KeyP: 0x13, KeyQ: 0x14, KeyR: 0x15, KeyS: 0x16, KeyT: 0x17, KeyU: 0x18,
      KeyV: 0x19, KeyW: 0x1A, KeyX: 0x1B, KeyY: 0x1C, KeyZ: 0x1D, Digit1: 0x1E, Digit2: 0x1F,
      Digit3: 0x20, Digit4: 0x21, Digit5: 0x22, Digit6: 0x23, Digit7: 0x24, Digit8: 0x25,
      Digit9: 0x26, Digit0: 0x27, Enter: 0x28, Escape: 0x29, Backspace: 0x2A, Tab: 0x2B,
      Space: 0x2C, Minus: 0x2D, Equal: 0x2E, BracketLeft: 0x2F, BracketRight: 0x30,
      Backslash: 0x31, Semicolon: 0x33, Quote: 0x34, Backquote: 0x35, Comma: 0x36,
      Period: 0x37, Slash: 0x38, CapsLock: 0x39, F1: 0x3A, F2: 0x3B, F3: 0x3C, F4: 0x3D,
      F5: 0x3E, F6: 0x3F, F7: 0x40, F8: 0x41, F9: 0x42, F10: 0x43, F11: 0x44, F12: 0x45,
      PrintScreen: 0x46, ScrollLock: 0x47, Pause: 0x48, Insert: 0x49, Home: 0x4A, PageUp: 0x4B,
      Delete: 0x4C, End: 0x4D, PageDown: 0x4E, ArrowRight: 0x4F, ArrowLeft: 0x50,
      ArrowDown: 0x51, ArrowUp: 0x52, NumLock: 0x53, NumpadDivide: 0x54, NumpadMultiply: 0x55,
      NumpadSubtract: 0x56, NumpadAdd: 0x57, NumpadEnter: 0x58, Numpad1: 0x59, Numpad2: 0x5A,
      Numpad3: 0x5B, Numpad4: 0x5C, Numpad5: 0x5D, Numpad6: 0x5E, Numpad7: 0x5F, Numpad8: 0x60,
      Numpad9: 0x61, Numpad0: 0x62, NumpadDecimal: 0x63, IntlBackslash: 0x64, ContextMenu: 0x65,
      ControlLeft: 0xE0, ShiftLeft: 0xE1, AltLeft: 0xE2, MetaLeft: 0xE3, ControlRight: 0xE4,
      ShiftRight: 0xE5, AltRight: 0xE6, MetaRight: 0xE7
    },

    onKey: function(event, up) {
      if (!ZoltWeb.accepting || ZoltWeb.boxOpen) return;
      if (!up && !event.repeat &&
          (event.code === 'F11' || (event.code === 'Enter' && event.altKey))) {
        ZoltWeb.switchFullScreen();
      }
      var usage = ZoltWeb.hidUsages[event.code];
      if (usage === undefined) return;
      // The program's keys are its own: no scrolling, no browser shortcut on them.
      if (!event.ctrlKey && !event.metaKey) event.preventDefault();
      ZoltWeb.events.push([1, usage, up ? 1 : 0, event.repeat ? 1 : 0]);
    },

    openAudio: function() {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!ZoltWeb.audio) {
        try {
          ZoltWeb.audio = new Context();
        } catch (e) {
          return;
        }
      }
      if (ZoltWeb.audio.state === 'suspended') ZoltWeb.audio.resume().catch(function() {});
    },

    // The frame at its destination, the rest of the canvas in the background colour.
    redraw: function() {
      var context = ZoltWeb.context;
      var canvas = ZoltWeb.canvas;
      if (!context) return;
      context.fillStyle = ZoltWeb.background;
      var d = ZoltWeb.destination;
      if (!ZoltWeb.hasFrame || !d) {
        context.fillRect(0, 0, canvas.width, canvas.height);
        return;
      }
      // Only the bars around the frame: the frame covers the rest.
      context.fillRect(0, 0, canvas.width, d[1]);
      context.fillRect(0, d[1] + d[3], canvas.width, canvas.height - d[1] - d[3]);
      context.fillRect(0, d[1], d[0], d[3]);
      context.fillRect(d[0] + d[2], d[1], canvas.width - d[0] - d[2], d[3]);
      context.imageSmoothingEnabled = !ZoltWeb.nearest;
      context.drawImage(ZoltWeb.frameCanvas, d[0], d[1], d[2], d[3]);
    },

    // The frame's RGBA pixels into the frame canvas, and the canvas redrawn with it.
    drawFrame: function(pixels, width, height) {
      var frame = ZoltWeb.frameCanvas;
      if (frame.width !== width || frame.height !== height) {
        frame.width = width;
        frame.height = height;
        ZoltWeb.frameImage = null;
      }
      if (!ZoltWeb.frameImage) {
        ZoltWeb.frameImage = ZoltWeb.frameContext.createImageData(width, height);
      }
      ZoltWeb.frameImage.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
      ZoltWeb.frameContext.putImageData(ZoltWeb.frameImage, 0, 0);
      ZoltWeb.hasFrame = true;
      ZoltWeb.redraw();
    },

    // Every log file the program closes is shown on the console too, entry by entry.
    echoLogsToConsole: function() {
      var close = FS.close;
      FS.close = function(stream) {
        var path = stream && stream.path;
        var result = close.apply(this, arguments);
        if (path && /\.LOG$/i.test(path)) ZoltWeb.echoLog(path);
        return result;
      };
    },

    echoLog: function(path) {
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return;
      }
      var seen = ZoltWeb.logSizes[path] || 0;
      if (bytes.length < seen) seen = 0;
      ZoltWeb.logSizes[path] = bytes.length;
      var text = new TextDecoder().decode(bytes.subarray(seen));
      text.split('\r\n').forEach(function(line) {
        if (line.length > 0) console.log(path.replace(/^.*\//, '') + ': ' + line.replace(/\r/g, '\n'));
      });
    },

    // Resumes the waiting program. A run that ends while it goes on ends through exit, which
    // unwinds to here: that is the end of the run, not an error of the page.
    wake: function(wakeUp, value) {
      try {
        wakeUp(value);
      } catch (e) {
        if (!(e && e.name === 'ExitStatus')) throw e;
      }
    },

    // A turn of the page's event loop without the 4 ms that nested timers are held to.
    yieldOnce: function(wakeUp) {
      if (!ZoltWeb.channel) {
        ZoltWeb.channel = new MessageChannel();
        ZoltWeb.channel.port1.onmessage = function() {
          var waiter = ZoltWeb.channelWaiters.shift();
          if (waiter) waiter();
        };
      }
      ZoltWeb.channelWaiters.push(wakeUp);
      ZoltWeb.channel.port2.postMessage(0);
    }
  },

  zolt_web_start__deps: ['$ZoltWeb'],
  zolt_web_start: function() {
    if (typeof document === 'undefined') return 0;
    if (!ZoltWeb.started) {
      ZoltWeb.buildPage();
      ZoltWeb.started = true;
    }
    return 1;
  },

  zolt_web_open_window__deps: ['$ZoltWeb'],
  zolt_web_open_window: function(title) {
    document.title = UTF8ToString(title);
    ZoltWeb.accepting = true;
    ZoltWeb.events = [];
    ZoltWeb.canvas.focus();
  },

  // The canvas keeps its last picture: a run that ends leaves its last frame on the page.
  zolt_web_close_window__deps: ['$ZoltWeb'],
  zolt_web_close_window: function() {
    ZoltWeb.accepting = false;
    ZoltWeb.events = [];
    ZoltWeb.canvas.style.cursor = '';
  },

  zolt_web_page_width__deps: ['$ZoltWeb'],
  zolt_web_page_width: function() {
    return ZoltWeb.canvas ? ZoltWeb.canvas.width : 0;
  },

  zolt_web_page_height__deps: ['$ZoltWeb'],
  zolt_web_page_height: function() {
    return ZoltWeb.canvas ? ZoltWeb.canvas.height : 0;
  },

  // The oldest event the page has for the program into four ints; false when none waits.
  zolt_web_next_event__deps: ['$ZoltWeb'],
  zolt_web_next_event: function(out) {
    var event = ZoltWeb.events.shift();
    if (!event) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = event[i];
    return 1;
  },

  zolt_web_set_background__deps: ['$ZoltWeb'],
  zolt_web_set_background: function(rgb) {
    ZoltWeb.background = '#' + ('00000' + (rgb & 0xFFFFFF).toString(16)).slice(-6);
    ZoltWeb.redraw();
  },

  zolt_web_set_destination__deps: ['$ZoltWeb'],
  zolt_web_set_destination: function(x, y, width, height, nearest) {
    ZoltWeb.destination = [x, y, width, height];
    ZoltWeb.nearest = !!nearest;
    ZoltWeb.canvas.style.imageRendering = nearest ? 'pixelated' : 'auto';
    ZoltWeb.redraw();
  },

  zolt_web_forget_frame__deps: ['$ZoltWeb'],
  zolt_web_forget_frame: function() {
    ZoltWeb.hasFrame = false;
  },

  // Shows width x height RGBA pixels (alpha 255) from the program's memory at the
  // destination; the browser scales them.
  zolt_web_show_frame__deps: ['$ZoltWeb'],
  zolt_web_show_frame: function(pixels, width, height) {
    try {
      ZoltWeb.drawFrame(pixels, width, height);
    } catch (e) {
      // A frame the browser has no room for is dropped, as a frame the overlay cannot take.
      console.error('drizel: a frame of ' + width + ' x ' + height + ' could not be drawn: ' + e);
      return;
    }
    // What the page's tests and the benchmark count.
    Module['framesShown'] = (Module['framesShown'] || 0) + 1;
  },

  zolt_web_show_pointer__deps: ['$ZoltWeb'],
  zolt_web_show_pointer: function(show) {
    ZoltWeb.pointerShown = !!show;
    if (ZoltWeb.canvas) ZoltWeb.canvas.style.cursor = show ? '' : 'none';
  },

  // The modal box: returns the index of the button that closed it. Return answers with the
  // first button, Escape with the last.
  zolt_web_show_box__deps: ['$ZoltWeb'],
  zolt_web_show_box: function(text, caption, labels, icon) {
    return Asyncify.handleSleep(function(wakeUp) {
      var dialog = document.getElementById('zolt-box');
      if (!dialog || typeof dialog.showModal !== 'function') {
        ZoltWeb.wake(wakeUp, -1);
        return;
      }
      var names = UTF8ToString(labels).split('\n');
      dialog.querySelector('.zolt-box-caption').textContent = UTF8ToString(caption);
      dialog.querySelector('.zolt-box-text').textContent = UTF8ToString(text).replace(/\r/g, '\n');
      dialog.className = 'zolt-box-icon-' + icon;
      var row = dialog.querySelector('.zolt-box-buttons');
      row.textContent = '';
      var answered = false;
      var answer = function(index) {
        if (answered) return;
        answered = true;
        dialog.removeEventListener('keydown', onKey, true);
        dialog.removeEventListener('cancel', onCancel);
        dialog.close();
        ZoltWeb.boxOpen = false;
        if (ZoltWeb.canvas) ZoltWeb.canvas.focus();
        ZoltWeb.wake(wakeUp, index);
      };
      var onKey = function(event) {
        if (event.key === 'Enter') {
          event.preventDefault();
          event.stopPropagation();
          answer(0);
        } else if (event.key === 'Escape') {
          event.preventDefault();
          event.stopPropagation();
          answer(names.length - 1);
        }
      };
      var onCancel = function(event) {
        event.preventDefault();
        answer(names.length - 1);
      };
      names.forEach(function(name, index) {
        var button = document.createElement('button');
        button.textContent = name;
        button.addEventListener('click', function() { answer(index); });
        row.appendChild(button);
      });
      dialog.addEventListener('keydown', onKey, true);
      dialog.addEventListener('cancel', onCancel);
      ZoltWeb.boxOpen = true;
      dialog.showModal();
      row.firstChild.focus();
    });
  },

  // Lets the page have its turn until `deadline` on the page's clock (milliseconds): on the
  // next animation frame after it when `animationFrame` is set, else by a timer.
  zolt_web_wait_until__deps: ['$ZoltWeb'],
  zolt_web_wait_until: function(deadline, animationFrame) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (typeof requestAnimationFrame === 'function' && animationFrame) {
        var onFrame = function() {
          if (performance.now() >= deadline) {
            ZoltWeb.wake(wakeUp, 0);
          } else {
            requestAnimationFrame(onFrame);
          }
        };
        requestAnimationFrame(onFrame);
        return;
      }
      var check = function() {
        var left = deadline - performance.now();
        if (left <= 0) {
          ZoltWeb.wake(wakeUp, 0);
        } else {
          setTimeout(check, left);
        }
      };
      check();
    });
  },

  // One turn of the page's event loop, as short as the page allows.
  zolt_web_yield__deps: ['$ZoltWeb'],
  zolt_web_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (typeof MessageChannel === 'function') {
        ZoltWeb.yieldOnce(function() { ZoltWeb.wake(wakeUp, 0); });
      } else {
        setTimeout(function() { ZoltWeb.wake(wakeUp, 0); }, 0);
      }
    });
  },

  // The display's refresh period in milliseconds as the page has seen it, 0 while unknown.
  zolt_web_animation_period__deps: ['$ZoltWeb'],
  zolt_web_animation_period: function() {
    return ZoltWeb.animationPeriod || 0;
  },

  zolt_web_beep__deps: ['$ZoltWeb'],
  zolt_web_beep: function(frequency, milliseconds) {
    var audio = ZoltWeb.audio;
    if (!audio || audio.state !== 'running') return;
    var start = audio.currentTime;
    var end = start + milliseconds / 1000;
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'sine';
    oscillator.frequency.value = frequency;
    gain.gain.setValueAtTime(0.25, start);
    gain.gain.setValueAtTime(0.25, Math.max(start, end - 0.003));
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(end);
  }
});

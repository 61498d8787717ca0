// The browser half of web_audio_player.cpp: one AudioContext, the decoded sounds by full path,
// and the effects playing by id. A sound still decoding when it is played starts once decoded,
// unless it was stopped meanwhile. Plays come only while the audio is unlocked and not paused;
// one started while the context is still resuming sounds as soon as it runs.
mergeInto(LibraryManager.library, {
  $tavolinAudio: {
    context: null,
    // Full path -> AudioBuffer, or a Promise of one while decoding, or null when it failed.
    sounds: {},
    // Id -> { source } while playing, { stopped } for one stopped before its sound was ready.
    effects: {},
    start: function (id, buffer, loop, pitch, pan, gain) {
      var context = this.context;
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch;
      var volume = context.createGain();
      volume.gain.value = gain;
      var last = volume;
      source.connect(volume);
      if (context.createStereoPanner) {
        var panner = context.createStereoPanner();
        panner.pan.value = pan;
        volume.connect(panner);
        last = panner;
      }
      last.connect(context.destination);
      var effects = this.effects;
      effects[id] = { source: source };
      source.onended = function () { delete effects[id]; };
      source.start();
    },
  },

  tavolinAudioOpen__deps: ["$tavolinAudio"],
  tavolinAudioOpen: function () {
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) {
      return 0;
    }
    tavolinAudio.context = new AudioContextClass();
    return 1;
  },

  tavolinAudioDecode__deps: ["$tavolinAudio", "$FS"],
  tavolinAudioDecode: function (fullPath) {
    var context = tavolinAudio.context;
    var path = UTF8ToString(fullPath);
    if (!context || path in tavolinAudio.sounds) {
      return;
    }
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (error) {
      tavolinAudio.sounds[path] = null;
      console.warn("audio: cannot read " + path);
      return;
    }
    // decodeAudioData takes the buffer over, so it gets a copy of its own.
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    tavolinAudio.sounds[path] = new Promise(function (resolve) {
      context.decodeAudioData(copy, function (buffer) {
        tavolinAudio.sounds[path] = buffer;
        resolve(buffer);
      }, function () {
        tavolinAudio.sounds[path] = null;
        console.warn("audio: the browser cannot decode " + path);
        resolve(null);
      });
    });
  },

  tavolinAudioPlay__deps: ["$tavolinAudio"],
  tavolinAudioPlay: function (id, fullPath, loop, pitch, pan, gain) {
    var context = tavolinAudio.context;
    if (!context) {
      return;
    }
    var sound = tavolinAudio.sounds[UTF8ToString(fullPath)];
    if (!sound) {
      return;
    }
    if (sound instanceof Promise) {
      tavolinAudio.effects[id] = { stopped: false };
      sound.then(function (buffer) {
        var waiting = tavolinAudio.effects[id];
        delete tavolinAudio.effects[id];
        if (buffer && waiting && !waiting.stopped) {
          tavolinAudio.start(id, buffer, loop, pitch, pan, gain);
        }
      });
      return;
    }
    tavolinAudio.start(id, sound, loop, pitch, pan, gain);
  },

  tavolinAudioStop__deps: ["$tavolinAudio"],
  tavolinAudioStop: function (id) {
    var effect = tavolinAudio.effects[id];
    if (!effect) {
      return;
    }
    if (effect.source) {
      effect.source.stop();
      delete tavolinAudio.effects[id];
    } else {
      effect.stopped = true;
    }
  },

  tavolinAudioStopAll__deps: ["$tavolinAudio", "tavolinAudioStop"],
  tavolinAudioStopAll: function () {
    Object.keys(tavolinAudio.effects).forEach(function (id) { _tavolinAudioStop(id); });
  },

  tavolinAudioSuspend__deps: ["$tavolinAudio"],
  tavolinAudioSuspend: function () {
    if (tavolinAudio.context) {
      tavolinAudio.context.suspend();
    }
  },

  tavolinAudioResume__deps: ["$tavolinAudio"],
  tavolinAudioResume: function () {
    var context = tavolinAudio.context;
    if (context && context.state !== "running" && context.state !== "closed") {
      context.resume();
    }
  },

  tavolinAudioClose__deps: ["$tavolinAudio"],
  tavolinAudioClose: function () {
    if (tavolinAudio.context) {
      tavolinAudio.context.close();
      tavolinAudio.context = null;
    }
    tavolinAudio.sounds = {};
    tavolinAudio.effects = {};
  },
});

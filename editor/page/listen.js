// Listening to a song as the game plays it: its own sound file from the game's res/
// (the sounds come in a package of their own, a little after the page), in an audio
// element of the page. One song at a time; a second press stops it.
import { view } from './view.js';

let playing = null; // { audio, url }

export function stopListening() {
  if (!playing)
    return;
  playing.audio.pause();
  URL.revokeObjectURL(playing.url);
  playing = null;
}

// Starts the song, or stops the one playing; '' or why it cannot be heard.
export function listen(song) {
  if (playing) {
    stopListening();
    return '';
  }
  const file = view.tables.songFiles[song];
  if (!file)
    return `${song} is not a song`;
  let bytes;
  try {
    bytes = Module.FS.readFile(`res/${file}`);
  } catch (error) {
    return 'the songs have not come in yet; try again in a moment';
  }
  const url = URL.createObjectURL(new Blob([bytes], { type: 'audio/ogg' }));
  const audio = new Audio(url);
  audio.loop = true;
  playing = { audio, url };
  audio.play().catch((error) => {
    stopListening();
    console.warn(`The song could not be played: ${error.message}`);
  });
  return '';
}

export function isListening() {
  return playing !== null;
}

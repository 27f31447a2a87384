"""Makes the demo's short video: the view from the clock gate turning slowly
round, with the place's spoken commentary, encoded with Debian's ffmpeg.

Usage: video.py TOUR_DIR
  media/video/porte.mp4   H.264 and AAC, 480 x 270 at 15 frames a second,
                          the first eight seconds of the French commentary
The four side faces of the day panorama, side by side, make a strip the
picture slides along; kept small (a few hundred kilobytes) for the repository.
"""
import subprocess
import sys
from pathlib import Path

SECONDS = 8
WIDTH, HEIGHT, RATE = 480, 270, 15
# The strip is four faces wide; the view crosses a little more than one face.
STRIP_HEIGHT = 540
SLIDE_PER_SECOND = 90  # pixels of the strip


def main(tour):
    tour = Path(tour)
    pano = tour / "media" / "pano" / "porte"
    out = tour / "media" / "video" / "porte.mp4"
    out.parent.mkdir(parents=True, exist_ok=True)
    faces = [pano / ("day-%s.jpg" % face) for face in ("front", "right", "back", "left")]
    command = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y"]
    for face in faces:
        command += ["-loop", "1", "-framerate", str(RATE), "-t", str(SECONDS), "-i", str(face)]
    command += ["-i", str(tour / "media" / "audio" / "porte-fr.ogg")]
    crop_width = STRIP_HEIGHT * WIDTH // HEIGHT
    pictures = ("[0][1][2][3]hstack=inputs=4,scale=-2:%d,crop=%d:%d:'t*%d':0,scale=%d:%d,format=yuv420p[v]"
                % (STRIP_HEIGHT, crop_width, STRIP_HEIGHT, SLIDE_PER_SECOND, WIDTH, HEIGHT))
    command += ["-filter_complex", pictures, "-map", "[v]", "-map", "4:a", "-t", str(SECONDS),
                "-c:v", "libx264", "-preset", "slow", "-crf", "30", "-g", str(RATE * 2), "-r", str(RATE),
                "-c:a", "aac", "-b:a", "48k", "-ac", "1", "-movflags", "+faststart",
                "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
                str(out)]
    subprocess.run(command, check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))

;; Festival's reading of one narration, for the content build (make-asset.sh):
;;   festival -b '(set! vesu-args (list "TEXT" "OUT.wav" "OUT.words" "RATE"))' festival-words.scm
;; Speaks TEXT with the HTS voice cmu_us_slt_arctic_hts at RATE times its own
;; pace (0.8: a fifth slower) into OUT.wav, and writes
;; OUT.words (the format of tools/content/SpeakWords.cpp) from the utterance:
;; a token is a word of the text between blanks, its time from its first
;; segment's start to its last segment's end.

(voice_cmu_us_slt_arctic_hts)

;; Interjections as they sound: a hum, not the names of its letters.
(lex.add.entry '("mmmm" j (((m) 1) ((m) 0) ((m) 0) ((m) 0) ((m) 0) ((m) 0))))
(lex.add.entry '("hmmm" j (((hh m) 1) ((m) 0) ((m) 0) ((m) 0) ((m) 0))))

(define (vesu-arg n) (nth n vesu-args))
(set! hts_engine_params (append hts_engine_params (list (list "-r" (parse-number (vesu-arg 3))))))

;; The whole file as one string.
(define (vesu-text path)
  (let ((fd (fopen path "r")) (text "") (c nil))
    (while (not (equal? (set! c (getc fd)) nil))
      (set! text (string-append text (format nil "%c" c))))
    (fclose fd)
    text))

(set! vesu-utt (utt.synth (eval (list 'Utterance 'Text (vesu-text (vesu-arg 0))))))
(utt.save.wave vesu-utt (vesu-arg 1) 'riff)

(define (vesu-top-tokens)
  (let ((tok (utt.relation.first vesu-utt 'Token)) (all nil))
    (while tok
      (set! all (cons tok all))
      (set! tok (item.next tok)))
    (reverse all)))

(define (vesu-word-times word)
  (list (item.feat word "R:SylStructure.daughter1.daughter1.R:Segment.p.end")
        (item.feat word "R:SylStructure.daughtern.daughtern.R:Segment.end")))

(let ((out (fopen (vesu-arg 2) "w")) (tokens (vesu-top-tokens)) (n 0))
  (format out "words %d\n" (length tokens))
  (mapcar
   (lambda (tok)
     (let ((start -1) (end -1))
       (mapcar
        (lambda (word)
          (let ((times (vesu-word-times word)))
            (if (> (cadr times) 0)
                (begin
                  (if (< start 0) (set! start (car times)))
                  (set! end (cadr times))))))
        (item.daughters tok))
       (if (>= start 0) (format out "%d %f %f\n" n start end))
       (set! n (+ n 1))))
   tokens)
  (fclose out))
